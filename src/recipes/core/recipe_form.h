#pragma once

#include <QList>
#include <QString>

#include "data/lookup_lists.h"
#include "platform/core/status.h"
#include "recipes/core/recipe_rows.h"

namespace xbase {
class DbServer;
}

// What the recipe form shows for one recipe, and how an edit of an ingredient row changes
// the row: the widget-free part of the recipe window's form view.

// The master record's part of the form.
struct RecipeHeader {
    qint64 number = 0;    // master field 1; 0 for a new, unsaved recipe
    int64_t record = 0;   // record in "TlRecetasMast.DBF"; 0 for a new recipe
    QString caption;      // the window's caption: the name as stored, or "Receta Nueva"
    QString name;         // field 3, as stored
    double category = 0;  // field 2
    double portions = 0;  // field 7
    double prepMinutes = 0;  // field 9
    double cookMinutes = 0;  // field 10
    QString cooked;          // field 22, "Cocinado" or "Crudo"
};

struct RecipeContents {
    RecipeHeader header;
    RecipeRows ingredients;  // at least kMinIngredientRows, in process and order
    RecipeRows steps;        // kStepRows, step n at row n
};

// The caption of a new recipe.
QString NewRecipeCaption();

// A blank recipe: number 0, "Receta Nueva", 0 portions, "Cocinado", blank rows.
RecipeContents BlankRecipe();

// Loads master record `record` of `master` ("TlRecetasMast.DBF") with every stored line of
// `lines` ("TlRecetasIng.DBF", which must be in order "Receta") and the steps 1 to 20 of
// `steps` ("TlRecetasProc.DBF", in order "PROCESO"); names of the lines come from
// `ingredients` by key (empty when none has it). The grid gets as many rows as the recipe
// has lines, at least kMinIngredientRows. Each row remembers its stored record. Leaves
// `master` on the recipe's record. A record that cannot be read (or does not exist) is an
// error naming the table.
core::Result<RecipeContents> LoadRecipe(xbase::DbServer& master, xbase::DbServer& lines,
                                        xbase::DbServer& steps, int64_t record,
                                        const QList<IngredientRow>& ingredients);

// The net grams of a row by the grids' rule (data/net_grams.h) with its quantity, unit, base
// unit, unit weight and edible fraction; `unit` in place of the row's when not null.
double RowNetGrams(const RecipeRow& row, const QString& unit = QString());

// The first ingredient of `ingredients` whose name is `name` (trailing blanks aside), or
// nullptr.
const IngredientRow* FindIngredientByName(const QList<IngredientRow>& ingredients,
                                          const QString& name);

// An edit of cell `field` of ingredient row `row` that ended with `text` in its editor,
// before the grid writes the text into the field: the dependent fields of the row change.
//   kCantCar  the quantity := FCANTIDAD(text).
//   kIngred   a catalogue name sets name, key, unit and base unit, unit weight and edible
//             fraction; a name that matches none changes nothing and answers false (the
//             edit is to be refused, so the shown name never parts from the key).
//   then, for every field but the step text: when the quantity is above 0 the net grams
//   are computed again (with `text` as the unit when the unit is the edited field).
bool ApplyIngredientEdit(RecipeRow& row, int field, const QString& text,
                         const QList<IngredientRow>& ingredients);

// True when, among the rows with an ingredient, taken by process and order, the orders of
// each process run 1, 2, 3 ... without a gap.
bool OrdersInSequence(const RecipeRows& rows);
