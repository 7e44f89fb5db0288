/*
 * Builds the recipe form's data from three tables and keeps an ingredient row consistent while it
 * is edited. A load goes from the master record to its recipe number, which then selects the
 * ingredient lines and the steps; the first error stops it, and no partial recipe is returned. An
 * edit sets the row's own fields first and its net grams last, because the weight is worked out
 * from the fields just set. Row positions are 1-based, so each access to a row subtracts 1.
 */
#include "recipes/core/recipe_form.h"

#include <algorithm>
#include <utility>

#include "data/net_grams.h"
#include "data/quantities.h"
#include "data/schema_fields.h"
#include "platform/core/trailing_blanks.h"
#include "platform/xbase/db_server.h"
#include "platform/xbase/number_text.h"

namespace {

using xbase::Value;

// Gives the table's own error when it has one. A failed move that left no error is worded as
// corruption with the file name, so callers never return an OK status for a failed read.
core::Status ReadFault(xbase::DbServer& table) {
    if (!table.LastError().ok()) return table.LastError();
    return core::Status::Worded(
        core::Status::Code::kCorruption,
        QStringLiteral(u"No se pudo leer la tabla \"%1\".").arg(table.FileName()));
}

// Keys come from the table as doubles and are compared exactly. The first match wins, and an
// unknown key gives an empty name instead of failing the load.
QString NameOfKey(const QList<IngredientRow>& ingredients, double key) {
    for (const IngredientRow& i : ingredients) {
        if (double(i.key) == key) return i.name;
    }
    return QString();
}

// Every stored line of recipe `number`, in process and order.
core::Status LoadLines(xbase::DbServer& lines, qint64 number,
                       const QList<IngredientRow>& ingredients, RecipeRows& rows) {
    rows.clear();
    // The key is the recipe number as text of width 7. The loop tests the number again, so
    // wherever the seek lands only this recipe's lines are taken, and the scan stops at the first
    // line of another recipe; this relies on the table's order by recipe.
    lines.Seek(Value(xbase::FormatNumber(double(number), 7, 0)), true);
    if (!lines.LastError().ok()) return lines.LastError();
    while (!lines.Eof() &&
           lines.FieldGet(recipe_line_field::kReceta.position).number() == double(number)) {
        // Starting from a blank row gives the row all 16 positions before set writes to them by
        // index. Process and order are stored twice below: one pair can be edited while the other
        // keeps the place under which the line is stored.
        RecipeRow row = BlankIngredientRow();
        auto set = [&row](int pos, const Value& v) { row[size_t(pos - 1)] = v; };
        const double quantity = lines.FieldGet(recipe_line_field::kCantidad.position).number();
        const double key = lines.FieldGet(recipe_line_field::kCveIng.position).number();
        set(ing::kReceta, double(number));
        set(ing::kProceso, lines.FieldGet(recipe_line_field::kProceso.position));
        set(ing::kOrden, lines.FieldGet(recipe_line_field::kOrden.position));
        set(ing::kCveIng, key);
        set(ing::kCantidad, quantity);
        set(ing::kUnidad, lines.FieldGet(recipe_line_field::kUnidad.position));
        set(ing::kEspecial, lines.FieldGet(recipe_line_field::kEspecial.position));
        set(ing::kProceso2, lines.FieldGet(recipe_line_field::kProceso.position));
        set(ing::kOrden2, lines.FieldGet(recipe_line_field::kOrden.position));
        set(ing::kIngred, NameOfKey(ingredients, key));
        set(ing::kCantCar, FCANTCARACTER(quantity));
        set(ing::kUnidadB, lines.FieldGet(recipe_line_field::kUnidadB.position));
        set(ing::kPesoNeto, lines.FieldGet(recipe_line_field::kPesoNeto.position));
        set(ing::kPesoUnit, lines.FieldGet(recipe_line_field::kPesoUnit.position));
        set(ing::kPorComes, lines.FieldGet(recipe_line_field::kPorComes.position));
        set(ing::kRegLinea, double(lines.RecNo()));
        if (!lines.LastError().ok()) return lines.LastError();
        rows.push_back(std::move(row));
        // A failed move ends the load with an error, so a recipe cut short is not shown as
        // complete.
        if (!lines.Skip(1)) return ReadFault(lines);
    }
    while (rows.size() < size_t(kMinIngredientRows)) rows.push_back(BlankIngredientRow());
    return core::Status::Ok();
}

// Steps 1 to kStepRows of recipe `number` into their rows; other step numbers stay in the
// table unseen.
core::Status LoadSteps(xbase::DbServer& steps, qint64 number, RecipeRows& rows) {
    // The rows exist and are numbered before the table is read, so a recipe without stored steps
    // still gets its full grid.
    rows = BlankStepRows();
    steps.Seek(Value(xbase::FormatNumber(double(number), 7, 0)), true);
    if (!steps.LastError().ok()) return steps.LastError();
    while (!steps.Eof() &&
           steps.FieldGet(recipe_step_field::kReceta.position).number() == double(number)) {
        const double step = steps.FieldGet(recipe_step_field::kProceso.position).number();
        // Step 3 goes to index 2, while steps 0 and 21 are passed over because they have no row.
        // If a step number is stored twice, the later record overwrites the earlier one.
        if (step >= 1 && step <= kStepRows) {
            RecipeRow& row = rows[size_t(step) - 1];
            row[paso::kReceta - 1] = double(number);
            row[paso::kDescrip - 1] = steps.FieldGet(recipe_step_field::kDescrip.position);
            if (!steps.LastError().ok()) return steps.LastError();
        }
        if (!steps.Skip(1)) return ReadFault(steps);
    }
    return core::Status::Ok();
}

}  // namespace

QString NewRecipeCaption() { return QStringLiteral("Receta Nueva"); }

// The number and record stay at their default 0, which marks the recipe as not saved yet.
RecipeContents BlankRecipe() {
    RecipeContents c;
    c.header.caption = NewRecipeCaption();
    c.header.cooked = QStringLiteral("Cocinado");
    c.ingredients = BlankIngredientRows();
    c.steps = BlankStepRows();
    return c;
}

core::Result<RecipeContents> LoadRecipe(xbase::DbServer& master, xbase::DbServer& lines,
                                        xbase::DbServer& steps, int64_t record,
                                        const QList<IngredientRow>& ingredients) {
    // The checks run left to right: a record below 1 never reaches the table, and the end of file
    // is tested only after a successful move.
    if (record < 1 || !master.GoTo(record) || master.Eof()) return ReadFault(master);
    RecipeContents c;
    RecipeHeader& h = c.header;
    h.record = record;
    h.number = qint64(master.FieldGet(recipe_master_field::kNumero.position).number());
    h.name = master.FieldGet(recipe_master_field::kNombre.position).string();
    h.caption = h.name;
    h.category = master.FieldGet(recipe_master_field::kCatego.position).number();
    h.portions = master.FieldGet(recipe_master_field::kPorcion.position).number();
    h.prepMinutes = master.FieldGet(recipe_master_field::kTPrep.position).number();
    h.cookMinutes = master.FieldGet(recipe_master_field::kTCocc.position).number();
    h.cooked = core::WithoutTrailingBlanks(
        master.FieldGet(recipe_master_field::kCocinado.position).string(),
        core::Padding::kWhiteSpace);
    // Checked before the number is used, since a number that was not read properly would select
    // the wrong lines and steps.
    if (!master.LastError().ok()) return master.LastError();
    if (core::Status st = LoadLines(lines, h.number, ingredients, c.ingredients); !st.ok()) {
        return st;
    }
    if (core::Status st = LoadSteps(steps, h.number, c.steps); !st.ok()) return st;
    return c;
}

// The purchase unit and content come from IngredientOfKey, not from a list passed by the caller. A
// key without an ingredient gives an empty unit and a content of 0.
double RowNetGrams(const RecipeRow& row, const QString& unit) {
    // A line in the ingredient's purchase unit weighs its content (pick list: the record).
    const IngredientRow* in = IngredientOfKey(qint64(RecipeNumber(row, ing::kCveIng)));
    // Only a null unit falls back to the row's own; an empty string that is not null is used as
    // given.
    return NetGrams(RecipeNumber(row, ing::kCantidad),
                    unit.isNull() ? RecipeText(row, ing::kUnidad) : unit,
                    RecipeText(row, ing::kUnidadB), RecipeNumber(row, ing::kPesoUnit),
                    RecipeNumber(row, ing::kPorComes), in ? in->purchaseUnit : QString(),
                    in ? in->content : 0.0);
}

// The pointer leads into the caller's list, so it must not be used after that list has changed or
// gone. Case and leading blanks count in the comparison, and the first of several equal names
// wins.
const IngredientRow* FindIngredientByName(const QList<IngredientRow>& ingredients,
                                          const QString& name) {
    const QString wanted = core::WithoutTrailingBlanks(name, core::Padding::kWhiteSpace);
    // Blank text is turned away here, so it cannot match a catalogue entry whose name is blank.
    if (wanted.isEmpty()) return nullptr;
    for (const IngredientRow& i : ingredients) {
        if (core::WithoutTrailingBlanks(i.name, core::Padding::kWhiteSpace) == wanted) return &i;
    }
    return nullptr;
}

bool ApplyIngredientEdit(RecipeRow& row, int field, const QString& text,
                         const QList<IngredientRow>& ingredients) {
    // A short row is extended first, because set writes by index without checking the range.
    if (row.size() < size_t(ing::kFieldCount)) row.resize(size_t(ing::kFieldCount));
    auto set = [&row](int pos, const Value& v) { row[size_t(pos - 1)] = v; };
    if (field == ing::kCantCar) {
        set(ing::kCantidad, FCANTIDAD(text));
    } else if (field == ing::kIngred) {
        const IngredientRow* found = FindIngredientByName(ingredients, text);
        // Leaves before any field is set, so a refused name keeps the old key, units and weights
        // together.
        if (!found) return false;
        set(ing::kCveIng, double(found->key));
        set(ing::kUnidad, found->baseUnit);
        set(ing::kUnidadB, found->baseUnit);
        set(ing::kPesoUnit, RoundDecimals(found->unitWeight, 3));
        set(ing::kPorComes, RoundDecimals(found->edible, 3));
        // A new ingredient without a quantity weighs nothing yet: the old weight was another's.
        if (!(RecipeNumber(row, ing::kCantidad) > 0)) set(ing::kPesoNeto, 0.0);
        set(ing::kIngred, found->name);
    }
    // Has to come after the assignments above, since it reads the quantity, units and factors they
    // set. An edited unit is passed as text because the row still holds the old one at this point.
    if (RecipeNumber(row, ing::kCantidad) > 0) {
        set(ing::kPesoNeto, RowNetGrams(row, field == ing::kUnidad ? text : QString()));
    }
    return true;
}

// Two lines of process 1 with orders 1 and 2, then one of process 2 with order 1, give true.
// Orders 1 and 3 give false because 2 is expected, and so does 1 twice. Gaps between process
// numbers do not matter, and no lines at all count as in sequence.
bool OrdersInSequence(const RecipeRows& rows) {
    std::vector<std::pair<double, double>> keys;
    for (const RecipeRow& row : rows) {
        // Rows with key 0 are the blank ones that fill up the grid; their zero orders would
        // otherwise fail the check.
        if (RecipeNumber(row, ing::kCveIng) != 0) {
            keys.emplace_back(RecipeNumber(row, ing::kProceso), RecipeNumber(row, ing::kOrden));
        }
    }
    // Pairs compare by process first and order second, so each process forms one run whatever the
    // order of the rows in the grid.
    std::stable_sort(keys.begin(), keys.end());
    for (size_t i = 0; i < keys.size(); ++i) {
        const bool first = i == 0 || keys[i].first != keys[i - 1].first;
        const double expected = first ? 1 : keys[i - 1].second + 1;
        if (keys[i].second != expected) return false;
    }
    return true;
}
