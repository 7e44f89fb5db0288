#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "data/totals.h"
#include "platform/xbase/db_server.h"
#include "platform/xbase/value.h"

// The totals of a recipe's or a meal's lines over the two ingredient tables.

// A line as the windows hold it: an array of values, position p at index p - 1.
using TotalsRow = std::vector<xbase::Value>;

// The lines of `rows` as the totals read them: position 4 the key, 5 the quantity, 6 the
// unit, and the base unit at 12 when `mode` is 1 (recipe rows), else at 7 (dish rows).
// Missing positions read as nothing (key 0, quantity 0, empty text).
std::vector<TotalsLine> TotalsLinesOf(std::span<const TotalsRow> rows, int mode);

// The nutrient, exchange, liquid, net-weight and cost totals of `rows`, per portion (49
// numbers, totals.h), looked up in the catalogue `oIngreds` (keys below 20000) and in
// "Personal.DBF" `oPersonal` (the rest) through their tags "CLAVE". Positions 1 to 46 take
// the decimals the catalogue declares for their fields, read at every call. A number of
// portions below 1 counts as 1.
// A unit without a known weight abandons the calculation with PESOTEORICO's answer
// (IsUnitWithoutWeight); a table fault (no tag "CLAVE", an unreadable record) with a fault
// naming the table, so the window shows it rather than asking for a unit. Tells nobody.
// Both servers get back the order they had, whatever happens; their record position is left
// where the last lookup put it.
core::Result<Totals> CALCULADATOS(xbase::DbServer& oIngreds, xbase::DbServer& oPersonal,
                                  std::span<const TotalsRow> aRows, int64_t nPortions,
                                  int nMode);

// The same over lines already read from their rows.
core::Result<Totals> CALCULADATOS(xbase::DbServer& oIngreds, xbase::DbServer& oPersonal,
                                  std::span<const TotalsLine> lines, int64_t nPortions);

// One portion of a recipe as its own lines weigh and cost it, unrounded: its ingredient record
// keeps the grams of a portion to 2 decimals and the price of 100 g to 4, which a menu serving
// it to a thousand diners would multiply into cents the purchase order does not charge.
struct RecipePortion {
    double grams = 0;
    double price100 = 0;
};
// The portion of recipe `key`, or nothing to take the figures of its ingredient record.
using RecipePortionOf = std::function<std::optional<RecipePortion>(double key)>;

// CALCULADATOS where every recipe `recipes` knows (a key from kFirstRecipeKey) weighs a
// portion its grams and costs 100 g its price instead of its record's.
core::Result<Totals> CALCULADATOS(xbase::DbServer& oIngreds, xbase::DbServer& oPersonal,
                                  std::span<const TotalsRow> aRows, int64_t nPortions, int nMode,
                                  const RecipePortionOf& recipes);

// What an ingredient record says about weighing a line of it: its base unit (trimmed), the
// grams in one base unit, the edible fraction, its purchase unit (trimmed) and the content
// of one purchase unit in base units; and what 100 g of it cost.
struct IngredientWeights {
    QString baseUnit;
    double unitWeight = 0;
    double edible = 0;
    QString purchaseUnit;
    double content = 0;
    double price100 = 0;  // the price of 100 g of edible weight, as the totals cost it
};

// The weights of ingredient `key` as the totals read them now (catalogue below 20000,
// "Personal.DBF" from there, tag "CLAVE"), so that a saved line is weighed with its
// ingredient's present unit weight (a recipe used as an ingredient changes its grams per
// portion when it is saved). Nothing when neither table has the key. Both servers keep
// their order; a table fault is answered as CALCULADATOS answers it.
core::Result<std::optional<IngredientWeights>> CurrentWeights(xbase::DbServer& oIngreds,
                                                              xbase::DbServer& oPersonal,
                                                              double key);
