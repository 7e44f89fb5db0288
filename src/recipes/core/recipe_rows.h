#pragma once

#include <vector>

#include <QString>

#include "platform/xbase/fieldspec.h"
#include "platform/xbase/value.h"

// The rows of the recipe form's two grids, as plain arrays of values: one ingredient line
// per row of the ingredient grid, one numbered preparation step per row of the step grid.
// Row positions are 1-based field positions (the value of field p at index p - 1), as the
// in-memory tables and the totals (CALCULADATOS, mode 1) read them.

using RecipeRow = std::vector<xbase::Value>;
using RecipeRows = std::vector<RecipeRow>;

// Fields of an ingredient row.
namespace ing {
inline constexpr int kReceta = 1;     // recipe number (nothing reads it back)
inline constexpr int kProceso = 2;    // process number of the line
inline constexpr int kOrden = 3;      // order within its process
inline constexpr int kCveIng = 4;     // ingredient key (recipes from 40000)
inline constexpr int kCantidad = 5;   // quantity as a number
inline constexpr int kUnidad = 6;     // unit of the quantity
inline constexpr int kEspecial = 7;   // presentation text
inline constexpr int kProceso2 = 8;   // process under which the line is stored
inline constexpr int kOrden2 = 9;     // order under which the line is stored
inline constexpr int kIngred = 10;    // ingredient name shown
inline constexpr int kCantCar = 11;   // quantity as typed ("1 1/2")
inline constexpr int kUnidadB = 12;   // the ingredient's base unit
inline constexpr int kPesoNeto = 13;  // net grams of the line
inline constexpr int kPesoUnit = 14;  // grams of one base unit
inline constexpr int kPorComes = 15;  // edible fraction
// The record of "TlRecetasIng.DBF" the row was loaded from or stored as; 0 for none. Saving
// finds the stored line by this number, so changing a row's process or order moves its line
// instead of overwriting another.
inline constexpr int kRegLinea = 16;
inline constexpr int kFieldCount = 16;
}  // namespace ing

// Fields of a step row.
namespace paso {
inline constexpr int kReceta = 1;
inline constexpr int kProceso = 2;  // step number, equal to the row's position (1 to 20)
inline constexpr int kDescrip = 3;  // step text (memo)
inline constexpr int kFieldCount = 3;
}  // namespace paso

// Rows the ingredient grid has at least (more when a stored recipe has more lines), and
// steps the step grid has (stored steps with other numbers are not shown).
inline constexpr int kMinIngredientRows = 20;
inline constexpr int kStepRows = 20;

// Field descriptions of the two in-memory tables.
const xbase::FieldList& IngredientFields();
const xbase::FieldList& StepFields();

RecipeRow BlankIngredientRow();
RecipeRows BlankIngredientRows(int count = kMinIngredientRows);
// Steps numbered 1 to kStepRows with empty texts.
RecipeRows BlankStepRows();

// Value helpers for rows that may be short.
xbase::Value RecipeValue(const RecipeRow& row, int pos);
double RecipeNumber(const RecipeRow& row, int pos);
QString RecipeText(const RecipeRow& row, int pos);
