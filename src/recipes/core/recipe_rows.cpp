/*
 * Describes the columns of the two in-memory tables and builds blank rows to match. The field
 * lists, the blank rows and the constants of ing and paso must keep the same order, because values
 * are found by position alone. RecipeValue checks the range for the number and text helpers, so
 * these accept short rows too.
 */
#include "recipes/core/recipe_rows.h"

namespace {

xbase::FieldSpec F(const char16_t* name, char type, int width, int decimals = 0) {
    return {QString::fromUtf16(name), type, width, decimals};
}

}  // namespace

// Built on the first call and shared afterwards, so the returned reference stays valid between
// calls. A field inserted in the middle would shift the later ones away from their constants in
// ing.
const xbase::FieldList& IngredientFields() {
    // The recipe number takes the width of the stored one (recipes count from 40001).
    static const xbase::FieldList fields = {
        F(u"Receta", 'N', 7),      F(u"Proceso", 'N', 2),     F(u"Orden", 'N', 2),
        F(u"CveIng", 'N', 7),      F(u"Cantidad", 'N', 8, 3), F(u"Unidad", 'C', 16),
        F(u"Especial", 'C', 20),   F(u"Proceso2", 'N', 2),    F(u"Orden2", 'N', 2),
        F(u"Ingred", 'C', 70),     F(u"CantCar", 'C', 10),    F(u"UnidadB", 'C', 16),
        F(u"PesoNeto", 'N', 10, 3), F(u"PesoUnit", 'N', 8, 3), F(u"PorComes", 'N', 8, 3),
        F(u"RegLinea", 'N', 10),
    };
    return fields;
}

const xbase::FieldList& StepFields() {
    static const xbase::FieldList fields = {F(u"Receta", 'N', 7), F(u"Proceso", 'N', 4),
                                            F(u"Descrip", 'M', 10)};
    return fields;
}

RecipeRow BlankIngredientRow() {
    RecipeRow row;
    for (const xbase::FieldSpec& f : IngredientFields()) {
        // The column type decides the blank value, so a column added to the list gets its place in
        // new rows without a change here.
        row.push_back(f.type == 'N' ? xbase::Value(0.0) : xbase::Value(QString()));
    }
    return row;
}

RecipeRows BlankIngredientRows(int count) { return RecipeRows(size_t(count), BlankIngredientRow()); }

RecipeRows BlankStepRows() {
    RecipeRows rows;
    for (int n = 1; n <= kStepRows; ++n) {
        // The three values follow the positions in paso: recipe number, step number, text.
        rows.push_back({xbase::Value(0.0), xbase::Value(double(n)), xbase::Value(QString())});
    }
    return rows;
}

xbase::Value RecipeValue(const RecipeRow& row, int pos) {
    // Position 1 reads index 0; position 0, or 4 in a row of three values, gives a default Value
    // instead of reading outside the row.
    return pos >= 1 && size_t(pos) <= row.size() ? row[size_t(pos - 1)] : xbase::Value();
}

double RecipeNumber(const RecipeRow& row, int pos) { return RecipeValue(row, pos).number(); }

QString RecipeText(const RecipeRow& row, int pos) { return RecipeValue(row, pos).string(); }
