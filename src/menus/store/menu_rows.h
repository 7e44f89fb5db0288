#pragma once

#include <functional>

#include <QString>
#include <QStringList>
#include <QVector>

#include "data/totals.h"
#include "platform/rows/row_source.h"
#include "platform/xbase/fieldspec.h"

namespace xbase {
class DbServer;
}

// The rows the menu window shows: the dish lines of a meal page, the menu list and the
// summary page. Widget-free; the window binds them to its grids.

// Positions of a meal page's row (1-based).
namespace meal_row {
enum : int {
    kFecha = 1,   // today's date in a page's own blank rows, the menu number in handed rows
    kTiempo,      // meal position
    kPosicion,    // row number
    kCveIng,      // dish or ingredient key, 0 when empty
    kCantidad,    // quantity per person
    kUnidad,
    kUnidadb,     // base unit of the dish or ingredient
    kPesoUnit,    // grams of one base unit
    kPorComes,    // edible fraction
    kPesoNeto,    // net grams of the row
    kPlatillo,    // dish name
    kCount = kPlatillo,
};
}  // namespace meal_row

inline constexpr int kMealPageRows = 20;

// The eleven field descriptions of a meal row.
xbase::FieldList MealRowFields();
// A blank row: `first` in Fecha, `meal` in Tiempo, `number` in Posicion, zeros and empty texts.
grid::Row BlankMealRow(const xbase::Value& first, double meal, int number);
// The 20 blank rows of a page, numbered 1 to 20.
grid::Rows BlankMealRows(const xbase::Value& first, double meal);
// A row that stores nothing: no key or no quantity.
bool IsEmptyMealRow(const grid::Row& row);
// The value at `position` of `row`, Nil when the row is shorter.
xbase::Value RowValue(const grid::Row& row, int position);

// The 47 fields of the menu list and the 46 of the summary page.
xbase::FieldList MenuListFields();
xbase::FieldList SummaryFields();

// The 45 figures both lists show after their first columns, from a meal's or a menu's 49
// totals per person (positions of CALCULADATOS): energy, the shares of energy of protein,
// lipids, the three fatty-acid groups and carbohydrates (from E = the larger of 1 and the
// energy, rounded to 1 decimal), nine exchange groups, nine nutrients, liquids as a whole
// number, and nineteen micronutrients. Empty totals give zeros.
QVector<xbase::Value> NutrientColumns(const Totals& r);

// A summary row: `label`, then NutrientColumns(r).
grid::Row SummaryRow(const QString& label, const Totals& r);

// The rows of the summary page: one per meal, titled mealTitles[i - 1], with the totals per
// person `mealTotals(i)` gives (i from 1), then a row titled `totalTitle` with their sums. A
// meal whose totals are empty (it could not be weighed) ends the rows: the meals before it
// keep theirs, that meal and the total row get none.
grid::Rows SummaryRows(const QStringList& mealTitles, const QString& totalTitle,
                       const std::function<Totals(int meal)>& mealTotals);

// The totals a stored record of "MenuMaster.DBF" holds (the current one of `master`):
// positions 1 to 46 from the record's block, 47 from its liquids, 49 from its cost.
Totals TotalsOfMasterRecord(xbase::DbServer& master);

// The menu list's row of the current total record of `master`: number, name, then
// NutrientColumns of its totals.
grid::Row MenuListRow(xbase::DbServer& master);
