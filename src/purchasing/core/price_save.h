#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>

#include <QString>
#include <QStringList>

#include "platform/xbase/db_server.h"
#include "platform/xbase/server_guards.h"
#include "platform/xbase/transaction.h"
#include "purchasing/core/cost_propagation.h"
#include "purchasing/core/price_row.h"

// Saving the price window: the supplier slots of each edited row go into "Precios.DBF", the
// chosen supplier's number, price, unit, quantity, price per 100 g and the content into the
// ingredient's record (the shipped catalogue below key 20000, "Personal.DBF" above), and the
// change of the row's price per 100 g into the costs of the recipes that use it
// (CostPropagation). Widget-free.
//
// Every write locks its record first (LockRecordWithRetry). A row one of whose records stays
// locked or cannot be written is left modified and carries no cost change, so a later save
// writes it again and applies its change once; the report names it.

// The servers a save writes; none owned. `catalogue` and `personal` may be null (a table that
// could not be opened); their orders are put back when the save ends.
struct PriceTables {
    xbase::DbServer* prices = nullptr;       // "Precios.DBF"
    xbase::DbServer* recipeLines = nullptr;  // "TlRecetasIng.DBF"
    xbase::DbServer* recipes = nullptr;      // "TlRecetasMast.DBF"
    xbase::DbServer* catalogue = nullptr;    // GDBINGRED
    xbase::DbServer* personal = nullptr;     // GDBPERSONAL
};

class PriceSave {
public:
    // Sets the orders the save needs ("PRODUCTO", "Ingredientes", "Numero", "CLAVE").
    // REQUIRES: prices, recipeLines and recipes open.
    explicit PriceSave(const PriceTables& tables);
    // Puts the orders and positions of the catalogue and "Personal.DBF" back.
    ~PriceSave();
    PriceSave(const PriceSave&) = delete;
    PriceSave& operator=(const PriceSave&) = delete;

    // Writes one modified row: every slot whose supplier is not 0, in slot order; a content of
    // 0 filled from the content rule; the ingredient's record when it has one; the recipes that
    // use it, first level. True when every write was made: the row is then clean and its
    // price per 100 g the base of the next change.
    bool SaveRow(PriceRow& row);
    // The levels above (PRECIOS:REVISA), then the menus that serve a saved ingredient or a
    // re-costed recipe store again what saving them would store (RetotalMenusServing).
    // Re-costs the recipes, writes everything kept (a write that fails writes nothing of the
    // save: Failed() then holds and the report says why), then stores the menus again.
    void Propagate();
    bool Failed() const { return m_failed; }

    const std::vector<CostPropagation::Tone>& Tones() const { return m_propagation.Tones(); }
    const std::map<int64_t, CostPropagation::RecipeCost>& Recosted() const {
        return m_propagation.Recosted();
    }
    // The message to show after the save; "" when everything was written.
    QString Report() const;

private:
    bool WriteSlot(const PriceRow& row, const PriceSlot& slot);
    bool WriteIngredient(const PriceRow& row);
    void Note(const QString& line);

    PriceTables m_tables;
    std::optional<xbase::OrderGuard> m_catalogueOrder;
    std::optional<xbase::OrderGuard> m_personalOrder;
    CostPropagation m_propagation;
    // Every write of the save (slots, ingredients, re-costed recipes) goes to the tables in one
    // go when Propagate ends, or none does; destroyed before the order guards put the orders
    // back.
    xbase::Transaction m_tx;
    bool m_failed = false;
    std::set<qint64> m_changed;  // keys of the rows saved since the last Propagate
    QStringList m_problems;
};

// Saves `rows` (the modified ones, in order) with one PriceSave and propagates. Each row that
// was saved comes back clean; the re-costed recipes and the report are returned.
struct PriceSaveResult {
    std::map<int64_t, CostPropagation::RecipeCost> recosted;
    QString report;
    // The tones the cost propagation asked for (CostPropagation::Tones), for the window.
    std::vector<CostPropagation::Tone> tones;
};
PriceSaveResult SavePriceRows(std::vector<PriceRow>& rows, const PriceTables& tables);
