/*
 * Works out what a finished edit changes in a meal row, on plain rows and without a grid. PickDish
 * fills the row it is given from the ingredient list. NetGramsAfterEdit takes the edited value
 * from the editor's text and the rest from the row, because the row does not hold the new value
 * yet.
 */
#include "menus/menu_window/meal_line_edit.h"

#include "data/lookup_lists.h"
#include "data/net_grams.h"
#include "data/quantities.h"
#include "menus/store/menu_rows.h"
#include "platform/core/trailing_blanks.h"

namespace {

// Positions count from 1 and a short row grows to fit: putting position 5 into a row of 3 values
// makes it 5 long, with the fourth left at its default.
void Put(grid::Row& row, int position, const xbase::Value& value) {
    if (row.size() < size_t(position)) row.resize(size_t(position));
    row[size_t(position - 1)] = value;
}

}  // namespace

bool PickDish(grid::Row& row, const QString& name) {
    // Names as the table stores them carry the blanks of their field; a name typed or picked
    // matches with or without them.
    const QString wanted = core::WithoutTrailingBlanks(name);
    for (const IngredientRow& e : GINGREDIENTES) {
        if (core::WithoutTrailingBlanks(e.name) != wanted) continue;
        Put(row, meal_row::kCveIng, xbase::Value(e.key));
        Put(row, meal_row::kUnidad, xbase::Value(e.baseUnit));
        Put(row, meal_row::kUnidadb, xbase::Value(e.baseUnit));
        Put(row, meal_row::kPesoUnit, xbase::Value(e.unitWeight));
        Put(row, meal_row::kPorComes, xbase::Value(e.edible));
        // A unit weight of 150 g with an edible fraction of 0.85 gives 127.5 net grams.
        Put(row, meal_row::kPesoNeto, xbase::Value(RoundDecimals(e.unitWeight * e.edible, 3)));
        return true;
    }
    return false;
}

std::optional<double> NetGramsAfterEdit(const grid::Row& row, int editedField,
                                        const QString& editorText) {
    const double quantity = editedField == meal_row::kCantidad
                                ? FCANTIDAD(editorText)
                                : VALORF(RowValue(row, meal_row::kCantidad));
    if (quantity <= 0) return std::nullopt;
    const QString unit = editedField == meal_row::kUnidad
                             ? editorText
                             : RowValue(row, meal_row::kUnidad).string();
    // A key without an ingredient entry does not stop the calculation: NetGrams then gets an empty
    // purchase unit and a content of 0.
    const IngredientRow* in = IngredientOfKey(qint64(VALORF(RowValue(row, meal_row::kCveIng))));
    return NetGrams(quantity, unit, RowValue(row, meal_row::kUnidadb).string(),
                    VALORF(RowValue(row, meal_row::kPesoUnit)),
                    VALORF(RowValue(row, meal_row::kPorComes)),
                    in ? in->purchaseUnit.trimmed() : QString(), in ? in->content : 0.0);
}
