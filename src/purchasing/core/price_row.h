#pragma once

#include <array>
#include <vector>

#include <QList>
#include <QString>

#include "data/lookup_lists.h"
#include "platform/core/status.h"
#include "platform/rows/row_source.h"
#include "platform/xbase/fieldspec.h"

namespace xbase {
class DbServer;
}

// One row of the price window: an ingredient (shipped, personal or recipe) with the supplier
// the kitchen buys from and up to five supplier slots. The window's grid holds the rows as
// 44 values (PriceFields); PriceRow is the same row by name, for the rules and the save.

inline constexpr int kPriceSlots = 5;

// Positions of the 44 values of a price row (1-based, as the grid and the array server count).
namespace price_field {
inline constexpr int kAlimento = 1;
inline constexpr int kClave = 2;
inline constexpr int kUnidadB = 3;
inline constexpr int kContenido = 4;
inline constexpr int kProveedor = 5;
inline constexpr int kPrecio = 6;
inline constexpr int kUnidadCmp = 7;
inline constexpr int kCantidadC = 8;
inline constexpr int kPrecio100 = 9;
// Slot k (1 to 5): supplier, price, unit, quantity, price per 100 g.
constexpr int NumPrv(int k) { return 10 + 5 * (k - 1); }
constexpr int PrecioSlot(int k) { return 11 + 5 * (k - 1); }
constexpr int UnidadC(int k) { return 12 + 5 * (k - 1); }
constexpr int Cantida(int k) { return 13 + 5 * (k - 1); }
constexpr int Precio10(int k) { return 14 + 5 * (k - 1); }
inline constexpr int kCProv0000 = 35;
constexpr int CProv(int k) { return 35 + k; }
inline constexpr int kModificad = 41;
inline constexpr int kPuIndiv = 42;
inline constexpr int kPorComes = 43;
inline constexpr int kPrOrig100 = 44;
inline constexpr int kCount = 44;
}  // namespace price_field

struct PriceSlot {
    qint64 supplier = 0;  // 0: an empty slot
    double price = 0;
    QString unit = QStringLiteral(" ");
    double quantity = 0;
    double per100 = 0;
    QString shortName;
};

struct PriceRow {
    QString name;
    qint64 key = 0;
    QString baseUnit;
    double content = 0;
    qint64 supplier = 0;  // the chosen supplier
    double price = 0;
    QString unit;
    double quantity = 0;
    double per100 = 0;
    std::array<PriceSlot, kPriceSlots> slots;
    QString chosenName;
    bool modified = false;
    double unitWeight = 0;
    double edible = 0;
    double originalPer100 = 0;  // the price per 100 g the recipe costs were computed with
};

// The 44 field descriptions {name, type, width, decimals} in row order.
const xbase::FieldList& PriceFields();

grid::Row PriceRowValues(const PriceRow& row);
PriceRow PriceRowFrom(const grid::Row& values);

// The short name of supplier `number` in GPROVEEDORES-like `suppliers` (first match), else "".
QString SupplierShortName(const QList<SupplierRow>& suppliers, qint64 number);

// The rows of the price window: one per entry of `ingredients`, in its order, the chosen
// supplier's values from the entry, and in the slots the entry's rows of `prices` (a server
// of "Precios.DBF") in ascending supplier number, at most five. `prices` is read once, in its
// tag "PRODUCTO", and left in that order. A table that cannot be read is the Status; the rows
// then carry no slots.
core::Status BuildPriceRows(const QList<IngredientRow>& ingredients,
                            const QList<SupplierRow>& suppliers, xbase::DbServer& prices,
                            grid::Rows& out);
