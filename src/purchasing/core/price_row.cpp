/*
 * Turns the ingredient list and the supplier price table into rows for the price grid, and
 * converts a row between its 44 numbered values and the named PriceRow. Building fills a PriceRow
 * from the ingredient, adds up to five slots gathered from the price table, and flattens it;
 * reading back runs the same mapping in reverse. The field list, the flattening and the reading
 * share nothing but the positions in price_field, so a column added or moved in one has to change
 * in all three.
 */
#include "purchasing/core/price_row.h"

#include <unordered_map>

#include "data/schema_fields.h"
#include "platform/xbase/db_server.h"

namespace pf = price_field;

namespace {

xbase::FieldSpec F(const QString& name, char type, int width, int decimals = 0) {
    return xbase::FieldSpec{name, type, width, decimals};
}

QString Digit(const char* stem, int k) { return QString::fromLatin1(stem) + QString::number(k); }

// Builds the descriptions by appending, so a field's place in the list is its position: the order
// here has to follow price_field exactly. The nine fields pushed first take 1 to 9, the slots 10
// to 34, the short names 35 to 40 and the last four 41 to 44.
xbase::FieldList MakeFields() {
    xbase::FieldList f{
        F(QStringLiteral("Alimento"), 'C', 70),     F(QStringLiteral("Clave"), 'N', 7),
        F(QStringLiteral("UnidadB"), 'C', 16),      F(QStringLiteral("Contenido"), 'N', 8, 2),
        F(QStringLiteral("Proveedor"), 'N', 6),     F(QStringLiteral("Precio"), 'N', 9, 2),
        F(QStringLiteral("UnidadCmp"), 'C', 16),    F(QStringLiteral("CantidadC"), 'N', 7, 1),
        F(QStringLiteral("Precio100"), 'N', 11, 4),
    };
    // Each pass adds five fields in the order of NumPrv to Precio10. For k = 2 they land on 15 to
    // 19, so that slot's price is at 16, as PrecioSlot(2) gives.
    for (int k = 1; k <= kPriceSlots; ++k) {
        f.push_back(F(Digit("NumPrv00", k), 'N', 6));
        f.push_back(F(Digit("Precio00", k), 'N', 9, 2));
        f.push_back(F(Digit("UnidadC0", k), 'C', 16));
        f.push_back(F(Digit("Cantida0", k), 'N', 7, 1));
        f.push_back(F(Digit("Precio10", k), 'N', 11, 4));
    }
    // Starts at 0 because the chosen supplier's short name comes before those of the slots: k = 0
    // lands on 35 and k = 1 to 5 on 36 to 40.
    for (int k = 0; k <= kPriceSlots; ++k) f.push_back(F(Digit("CProv000", k), 'C', 8));
    f.push_back(F(QStringLiteral("Modificad"), 'L', 1));
    f.push_back(F(QStringLiteral("Pu_indiv"), 'N', 7, 2));
    f.push_back(F(QStringLiteral("Por_Comes"), 'N', 7, 2));
    f.push_back(F(QStringLiteral("PrOrig100"), 'N', 11, 4));
    return f;
}

// Reads 1-based position `pos`, which must be at least 1. A row too short to hold it gives 0
// instead of reading past the end; Text does the same with an empty string.
double Num(const grid::Row& v, int pos) {
    return size_t(pos) <= v.size() ? v[size_t(pos - 1)].number() : 0.0;
}
QString Text(const grid::Row& v, int pos) {
    return size_t(pos) <= v.size() ? v[size_t(pos - 1)].string() : QString();
}

}  // namespace

// The list is built on the first call and kept for the program's life, so the reference stays
// valid for callers.
const xbase::FieldList& PriceFields() {
    static const xbase::FieldList fields = MakeFields();
    return fields;
}

grid::Row PriceRowValues(const PriceRow& r) {
    grid::Row v(pf::kCount);
    // Positions count from 1 and the vector from 0, so position 44 goes to index 43, the last one
    // that kCount allocates.
    auto put = [&v](int pos, xbase::Value value) { v[size_t(pos - 1)] = std::move(value); };
    put(pf::kAlimento, r.name);
    put(pf::kClave, r.key);
    put(pf::kUnidadB, r.baseUnit);
    put(pf::kContenido, r.content);
    put(pf::kProveedor, r.supplier);
    put(pf::kPrecio, r.price);
    put(pf::kUnidadCmp, r.unit);
    put(pf::kCantidadC, r.quantity);
    put(pf::kPrecio100, r.per100);
    for (int k = 1; k <= kPriceSlots; ++k) {
        const PriceSlot& s = r.slots[size_t(k - 1)];
        put(pf::NumPrv(k), s.supplier);
        put(pf::PrecioSlot(k), s.price);
        put(pf::UnidadC(k), s.unit);
        put(pf::Cantida(k), s.quantity);
        put(pf::Precio10(k), s.per100);
        put(pf::CProv(k), s.shortName);
    }
    put(pf::kCProv0000, r.chosenName);
    put(pf::kModificad, r.modified);
    put(pf::kPuIndiv, r.unitWeight);
    put(pf::kPorComes, r.edible);
    put(pf::kPrOrig100, r.originalPer100);
    return v;
}

// Inverse of PriceRowValues. Numbers come back as doubles, so the key and supplier numbers are
// cast to whole numbers, which drops any fraction.
PriceRow PriceRowFrom(const grid::Row& v) {
    PriceRow r;
    r.name = Text(v, pf::kAlimento);
    r.key = qint64(Num(v, pf::kClave));
    r.baseUnit = Text(v, pf::kUnidadB);
    r.content = Num(v, pf::kContenido);
    r.supplier = qint64(Num(v, pf::kProveedor));
    r.price = Num(v, pf::kPrecio);
    r.unit = Text(v, pf::kUnidadCmp);
    r.quantity = Num(v, pf::kCantidadC);
    r.per100 = Num(v, pf::kPrecio100);
    for (int k = 1; k <= kPriceSlots; ++k) {
        PriceSlot& s = r.slots[size_t(k - 1)];
        s.supplier = qint64(Num(v, pf::NumPrv(k)));
        s.price = Num(v, pf::PrecioSlot(k));
        s.unit = Text(v, pf::UnidadC(k));
        s.quantity = Num(v, pf::Cantida(k));
        s.per100 = Num(v, pf::Precio10(k));
        s.shortName = Text(v, pf::CProv(k));
    }
    r.chosenName = Text(v, pf::kCProv0000);
    // Tests the length like Num and Text: a row without this value counts as not modified.
    r.modified = size_t(pf::kModificad) <= v.size() && v[pf::kModificad - 1].logic();
    r.unitWeight = Num(v, pf::kPuIndiv);
    r.edible = Num(v, pf::kPorComes);
    r.originalPer100 = Num(v, pf::kPrOrig100);
    return r;
}

// Compares one by one through the list, so a number that appears twice gives the earlier entry's
// name.
QString SupplierShortName(const QList<SupplierRow>& suppliers, qint64 number) {
    for (const SupplierRow& s : suppliers) {
        if (s.number == number) return s.shortName;
    }
    return QString();
}

core::Status BuildPriceRows(const QList<IngredientRow>& ingredients,
                            const QList<SupplierRow>& suppliers, xbase::DbServer& prices,
                            grid::Rows& out) {
    // One walk of "Precios.DBF" in its key order (ingredient, then supplier) gathers each
    // ingredient's first five rows; a seek per ingredient would read the same records.
    std::unordered_map<qint64, std::vector<PriceSlot>> slots;
    // A failure to set the order or reach the top is kept in `st`, which skips the walk; the rows
    // are still built below from the ingredients, and the Status is returned with them.
    core::Status st = prices.SetOrder(QStringLiteral("PRODUCTO"));
    if (st.ok() && !prices.GoTop()) st = prices.LastError();
    const int productPos = supplier_price_field::kProducto.position;
    const int supplierPos = supplier_price_field::kProveedor.position;
    const int pricePos = supplier_price_field::kPrecio.position;
    const int unitPos = supplier_price_field::kUnidadCmp.position;
    const int quantityPos = supplier_price_field::kCantCmp.position;
    const int per100Pos = supplier_price_field::kPrecio100.position;
    while (st.ok() && !prices.Eof()) {
        // Creates an empty list the first time a product is met. Records of products that are not
        // in `ingredients` are gathered too, but no row picks them up.
        std::vector<PriceSlot>& list = slots[qint64(prices.FieldGet(productPos).number())];
        // Keeps the first five records of a product, which in this order are its lowest supplier
        // numbers: with suppliers 2, 5, 7, 9, 11 and 14, number 14 is walked over. The copy into
        // the fixed array of slots further down relies on this limit.
        if (list.size() < size_t(kPriceSlots)) {
            PriceSlot s;
            s.supplier = qint64(prices.FieldGet(supplierPos).number());
            s.price = prices.FieldGet(pricePos).number();
            s.unit = prices.FieldGet(unitPos).string();
            s.quantity = prices.FieldGet(quantityPos).number();
            s.per100 = prices.FieldGet(per100Pos).number();
            s.shortName = SupplierShortName(suppliers, s.supplier);
            list.push_back(std::move(s));
        }
        if (!prices.Skip()) st = prices.LastError();
    }
    out.clear();
    out.reserve(size_t(ingredients.size()));
    for (const IngredientRow& in : ingredients) {
        PriceRow r;
        r.name = in.name;
        r.key = in.key;
        r.baseUnit = in.baseUnit;
        r.content = in.content;
        r.supplier = in.supplier;
        r.price = in.price;
        r.unit = in.purchaseUnit;
        r.quantity = in.purchaseQuantity;
        r.per100 = in.pricePer100g;
        r.chosenName = SupplierShortName(suppliers, in.supplier);
        r.unitWeight = in.unitWeight;
        r.edible = in.edible;
        // Starts equal to per100, so a later difference between the two shows that the price per
        // 100 g has changed since the row was built or last saved.
        r.originalPer100 = in.pricePer100g;
        // An ingredient without price records is not found and keeps its five default slots, whose
        // supplier 0 marks them as empty.
        if (auto it = slots.find(in.key); it != slots.end()) {
            for (size_t i = 0; i < it->second.size(); ++i) r.slots[i] = it->second[i];
        }
        out.push_back(PriceRowValues(r));
    }
    return st;
}
