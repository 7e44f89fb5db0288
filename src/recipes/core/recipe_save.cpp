/*
 * Turns a filled-in recipe form into table records, and takes a recipe out of them again. A save
 * first refuses bad input, then weighs the lines afresh, totals them per portion, builds the lists
 * of field values, and only then opens a transaction for master, personal record, steps and lines.
 * The table cursors are shared state: helpers leave a server standing on a record and the next
 * call locks, writes or deletes that one, so the order of calls matters. After the commit, a walk
 * through the recipes that contain the changed one saves each of them by the same path, level by
 * level, and ends with the menus.
 */
#include "recipes/core/recipe_save.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "data/counters.h"
#include "data/fault_text.h"
#include "data/in_use_message.h"
#include "data/lock_rule.h"
#include "data/lookup_lists.h"
#include "data/net_grams.h"
#include "data/quantities.h"
#include "data/schema.h"
#include "data/schema_fields.h"
#include "data/shared_servers.h"
#include "data/totals_calculadatos.h"
#include "menus/store/menu_store.h"
#include "platform/xbase/db_server.h"
#include "platform/xbase/number_text.h"
#include "platform/xbase/server_guards.h"
#include "platform/xbase/transaction.h"
#include "recipes/core/recipe_form.h"

namespace {

using xbase::DbServer;
using xbase::Value;

// One value bound for one field. A record's values are gathered in such a list first, so that the
// same list can be measured by Misfit before anything is written and stored by Put afterwards.
struct Write {
    TableField field;
    Value value;
};
using Writes = std::vector<Write>;

// Keys are sought as text of a fixed width, so the width belongs to the key: 7 for a recipe number
// and 2 for a step in the calls below.
QString KeyText(double n, int width) { return xbase::FormatNumber(n, width, 0); }

// The first value of `writes` that does not fit its numeric field of `table`, as a message.
QString Misfit(DbServer& table, const Writes& writes) {
    // Only numbers bound for a field of type 'N' are measured; texts and other field types pass
    // without a check.
    for (const Write& w : writes) {
        const int pos = w.field.position;
        if (!w.value.isNumber() || table.FieldType(pos) != 'N') continue;
        // Formats the value exactly as wide as the field. A number too large for its field comes
        // out as asterisks: 12345 in a field of length 4 without decimals gives no digits, so an
        // asterisk in the text means that it does not fit.
        const QString text =
            xbase::FormatNumber(w.value.number(), table.FieldLen(pos), table.FieldDec(pos));
        if (text.contains(QLatin1Char('*'))) {
            return QStringLiteral(
                       u"El valor %1 no cabe en el campo %2 de la tabla \"%3\"; no se "
                       u"guardó la receta.")
                .arg(xbase::NumberToFixed(w.value.number(), 3), table.FieldName(pos),
                     table.FileName().section(QLatin1Char('/'), -1));
        }
    }
    return QString();
}

// Writes to the record the table stands on, which the caller has to have locked or just appended.
// The first field that fails ends it before the commit of the table.
core::Status Put(DbServer& table, const Writes& writes) {
    for (const Write& w : writes) {
        if (core::Status st = table.FieldPut(w.field.position, w.value); !st.ok()) return st;
    }
    return table.Commit();
}

// A category the form holds: none when the combo box has no value, or a value that is blank
// text or the number 0 (as the category field would store it).
bool NoCategory(const QVariant& category) {
    if (!category.isValid() || category.isNull()) return true;
    if (category.typeId() == QMetaType::QString) {
        const QString text = category.toString().trimmed();
        return text.isEmpty() || VALOR(Value(text)) == 0;
    }
    return category.toDouble() == 0;
}

// ---- Checks ----

QString CheckRows(const RecipeRows& rows) {
    // Looks at each row, also one without an ingredient: 0 and 9999.5 pass, -1 and 10000 are
    // refused.
    for (const RecipeRow& row : rows) {
        const double q = RecipeNumber(row, ing::kCantidad);
        if (q < 0 || q >= 10000) {
            return QStringLiteral(u"La cantidad de cada Ingrediente debe ser mayor o igual a 0 y "
                                  u"menor a 10000");
        }
    }
    // The same test as IsStoredLine. Rows that will not be written need no process or order, so a
    // half-filled row does not block the save.
    auto stored = [](const RecipeRow& row) {
        return RecipeNumber(row, ing::kCveIng) != 0 && RecipeNumber(row, ing::kCantidad) != 0;
    };
    for (const RecipeRow& row : rows) {
        if (stored(row) && (RecipeNumber(row, ing::kOrden) == 0 || RecipeNumber(row, ing::kProceso) == 0)) {
            return QStringLiteral(u"Todos los Ingredientes deben tener un número de proceso y de Orden");
        }
    }
    // The pair of process and order has to be unique among the stored rows: (1, 2) and (2, 1) may
    // stand together, a second (1, 2) is refused.
    std::set<std::pair<double, double>> keys;
    for (const RecipeRow& row : rows) {
        if (stored(row) &&
            !keys.insert({RecipeNumber(row, ing::kProceso), RecipeNumber(row, ing::kOrden)}).second) {
            return QStringLiteral(u"Hay ingredientes con el mismo número de proceso y orden");
        }
    }
    return QString();
}

// ---- What is written ----

Writes MasterWrites(const RecipeDraft& d, const Totals& t) {
    namespace m = recipe_master_field;
    // Totals positions count from 1 and the array from 0, hence the "- 1" here and in the loop
    // below: block field 1 takes t[0].
    Writes w = {{m::kNombre, d.name},
                {m::kPorcion, double(VALOR(Value(d.portions)))},
                {m::kCocinado, d.cooked.trimmed()},
                {m::kNeto, t[kNetWeightPosition - 1]},
                {m::kCosto, t[kCostPosition - 1]},
                {m::kTPrep, double(VALOR(Value(d.prepMinutes)))},
                {m::kTCocc, double(VALOR(Value(d.cookMinutes)))},
                {m::kCatego, double(VALOR(Value(d.category.toDouble())))}};
    for (int i = 1; i <= kBlockSize; ++i) w.push_back({m::kBlock.Field(i), t[size_t(i - 1)]});
    return w;
}

// Describes one portion of the recipe as an ingredient. The net weight is a divisor here, so it
// must be above 0; CheckedTotals has refused everything else before this is called.
Writes PersonalWrites(const RecipeDraft& d, const Totals& t) {
    const double net = t[kNetWeightPosition - 1];
    const double cost = t[kCostPosition - 1];
    namespace f = ingredient_field;
    // One "porción" weighs the net grams and is edible as a whole, so gross and net weight are
    // equal. The price is that of the portion and the other is per 100 g: a portion of 250 g that
    // costs 30 gives 100 * 30 / 250 = 12.
    Writes w = {{f::kAlimento, d.name},
                {f::kCantidad, 1.0},
                {f::kUIndiv, QStringLiteral(u"porción")},
                {f::kPuIndiv, net},
                {f::kPBrutoG, net},
                {f::kPNetoG, net},
                {f::kPorComes, 1.0},
                {f::kPrecio, cost},
                {f::kPrecio100, RoundDecimals(100 * cost / net, 4)}};
    // The totals are per portion, while these fields hold amounts per 100 g: 20 in a portion of
    // 250 g becomes 100 * 20 / 250 = 8.
    for (int i = 1; i <= kBlockSize; ++i) {
        w.push_back({f::kBlock.Field(i), 100 * t[size_t(i - 1)] / net});
    }
    return w;
}

// Leaves out the recipe number: a record that is updated already carries it, and WriteLines adds
// it for an appended one.
Writes LineWrites(const RecipeRow& row) {
    namespace l = recipe_line_field;
    return {{l::kProceso, RecipeValue(row, ing::kProceso)},
            {l::kOrden, RecipeValue(row, ing::kOrden)},
            {l::kCveIng, RecipeValue(row, ing::kCveIng)},
            {l::kCantidad, RecipeValue(row, ing::kCantidad)},
            {l::kUnidad, RecipeValue(row, ing::kUnidad)},
            {l::kEspecial, RecipeValue(row, ing::kEspecial)},
            {l::kUnidadB, RecipeValue(row, ing::kUnidadB)},
            {l::kPesoUnit, RecipeValue(row, ing::kPesoUnit)},
            {l::kPorComes, RecipeValue(row, ing::kPorComes)},
            {l::kPesoNeto, RecipeValue(row, ing::kPesoNeto)}};
}

// Decides between writing and removing: a row with an ingredient but quantity 0 is not stored, and
// WriteLines deletes the record it had.
bool IsStoredLine(const RecipeRow& row) {
    return RecipeNumber(row, ing::kCveIng) != 0 && RecipeNumber(row, ing::kCantidad) != 0;
}

// ---- Lines and steps ----

// The record a row stands for, when it still belongs to recipe `number`.
bool StandOnLine(DbServer& lines, const RecipeRow& row, qint64 number) {
    // Moves the table to the remembered record, and on success leaves it there for the lock and
    // the write that follow. The recipe number is compared because a remembered record number
    // alone does not prove that the line is still this recipe's.
    const double rec = RecipeNumber(row, ing::kRegLinea);
    return rec > 0 && lines.GoTo(int64_t(rec)) && !lines.Eof() && !lines.Deleted() &&
           lines.FieldGet(recipe_line_field::kReceta.position).number() == double(number);
}

core::Status WriteLines(DbServer& lines, qint64 number, RecipeRows& rows) {
    // Works on the caller's rows and notes in them where each one was stored, so that the next
    // save of the same rows updates these records instead of appending them again.
    for (RecipeRow& row : rows) {
        auto set = [&row](int pos, const Value& v) { row[size_t(pos - 1)] = v; };
        if (RecipeNumber(row, ing::kCveIng) == 0) continue;
        const bool there = StandOnLine(lines, row, number);
        // A row without quantity loses its record and then forgets the record number and stored
        // keys. If it gets a quantity later, StandOnLine finds nothing for it and the line is
        // appended anew.
        if (!IsStoredLine(row)) {
            if (there) {
                std::optional<xbase::RecordLock> lock;
                if (core::Status st = LockRecordWithRetry(lines, lock); !st.ok()) return st;
                core::Status st = lines.Delete();
                if (st.ok()) st = lines.Commit();
                // The status so far goes through Release, so the lock is given back after a failed
                // deletion as well as after a good one.
                if (st = lock->Release(st); !st.ok()) return st;
            }
            set(ing::kRegLinea, 0.0);
            set(ing::kProceso2, 0.0);
            set(ing::kOrden2, 0.0);
            continue;
        }
        Writes w = LineWrites(row);
        core::Status st;
        if (there) {
            std::optional<xbase::RecordLock> lock;
            if (st = LockRecordWithRetry(lines, lock); !st.ok()) return st;
            st = lock->Release(Put(lines, w));
        } else {
            st = lines.Append();
            // Only an appended line needs the recipe number. It goes in front, and without it the
            // line would not be found under its recipe.
            w.insert(w.begin(), {recipe_line_field::kReceta, double(number)});
            if (st.ok()) st = Put(lines, w);
            // Unlocks whether or not the append and the write worked, and lets the unlock's own
            // status count only when nothing failed before it.
            const core::Status unlocked = lines.Unlock();
            if (st.ok()) st = unlocked;
        }
        if (!st.ok()) return st;
        set(ing::kRegLinea, double(lines.RecNo()));
        set(ing::kReceta, double(number));
        set(ing::kProceso2, RecipeValue(row, ing::kProceso));
        set(ing::kOrden2, RecipeValue(row, ing::kOrden));
    }
    return core::Status::Ok();
}

core::Status WriteSteps(DbServer& steps, qint64 number, const RecipeRows& rows) {
    for (const RecipeRow& row : rows) {
        const double step = RecipeNumber(row, paso::kProceso);
        const QString text = RecipeText(row, paso::kDescrip);
        // The step's key is the recipe number in 7 characters followed by the step in 2, sought
        // exactly, so a missing step is not mistaken for the one after it.
        const bool found =
            steps.Seek(Value(KeyText(double(number), 7) + KeyText(step, 2)), false);
        core::Status st;
        if (found) {
            std::optional<xbase::RecordLock> lock;
            if (st = LockRecordWithRetry(steps, lock); !st.ok()) return st;
            // An emptied text removes its step, so a step can be taken out of a recipe.
            st = text.isEmpty() ? steps.Delete()
                                : steps.FieldPut(recipe_step_field::kDescrip.position, text);
            if (st.ok()) st = steps.Commit();
            st = lock->Release(st);
        } else if (!text.isEmpty()) {
            st = steps.Append();
            if (st.ok()) {
                namespace p = recipe_step_field;
                st = Put(steps, {{p::kReceta, double(number)}, {p::kProceso, step}, {p::kDescrip, text}});
            }
            const core::Status unlocked = steps.Unlock();
            if (st.ok()) st = unlocked;
        }
        if (!st.ok()) return st;
    }
    return core::Status::Ok();
}

// Computes the totals, or the refusal when they cannot be: a unit without weight names the
// unit to correct (the one message the cook sees for it), a table fault names the table.
core::Result<Totals> CheckedTotals(RecipeStore& s, const RecipeDraft& d) {
    // The calculation looks ingredients up in both shared servers, so the guards put back the
    // order that their other users rely on when this returns.
    xbase::OrderGuard keepCatalogue(s.catalogue);
    xbase::OrderGuard keepPersonal(s.personal);
    core::Result<Totals> t = CALCULADATOS(s.catalogue, s.personal, d.ingredients,
                                          int64_t(VALOR(Value(d.portions))), 1);
    if (!t.ok()) return t;
    // Written as "not above 0", so that a result that is not a number is refused too. This is what
    // makes the divisions in PersonalWrites possible.
    if (!(t.value()[kNetWeightPosition - 1] > 0)) {
        return core::Status::Worded(core::Status::Code::kInvalidArgument,
                                    QStringLiteral(u"Debe de anotar al menos un ingrediente"));
    }
    if (NoCategory(d.category)) {
        return core::Status::Worded(core::Status::Code::kInvalidArgument,
                                    QStringLiteral(u"Debe indicar la categoría"));
    }
    return t;
}

}  // namespace

// Positions that are not listed lose nothing, so a caller may ask for any position.
double CookingLoss(int position) {
    switch (position) {
        case 13: return 60;
        case 15: return 80;
        case 16: return 75;
        case 17: return 40;
        case 18: return 10;
        case 19: case 20: return 75;
        case 21: return 50;
        case 22: return 75;
        case 24: case 26: case 27: case 28: case 30: case 31: case 32: case 33: return 3;
        default: return 0;
    }
}

void ApplyCookingLosses(Totals& totals) {
    // Position 13 loses 60 per cent, so 50 becomes (100 - 60) * 50 / 100 = 20. The totals are
    // changed in place, and a second call on the same totals would lower them again.
    for (int p = 1; p <= int(totals.size()) && p <= kBlockSize; ++p) {
        const double loss = CookingLoss(p);
        if (loss > 0) totals[size_t(p - 1)] = (100 - loss) * totals[size_t(p - 1)] / 100;
    }
}

RecordStamp RecipeStamp(DbServer& master, DbServer& lines, DbServer& steps, int64_t record) {
    RecordStamp stamp;
    // A record that is not there gives an empty stamp, which SaveOne takes as "nothing to compare"
    // when it comes in as the loaded one.
    if (!master.GoTo(record) || master.Eof()) return stamp;
    stamp = StampOf(master);
    const double number = master.FieldGet(recipe_master_field::kNumero.position).number();
    auto group = [&](DbServer& t, int keyField, bool memos) {
        // Seeks the first record of the recipe, or the place where it would be, and reads on while
        // the recipe number stays the same. This needs the records of one recipe to be neighbours
        // in the table's current order.
        t.Seek(Value(KeyText(number, 7)), true);
        while (!t.Eof() && t.FieldGet(keyField).number() == number) {
            stamp.push_back(Value(double(t.RecNo())));
            for (Value& v : StampOf(t, memos)) stamp.push_back(std::move(v));
            if (!t.Skip(1)) break;
        }
        // Closes the group even when it is empty, so that values of the lines and values of the
        // steps cannot run into each other in the comparison.
        stamp.push_back(Value(QStringLiteral("|")));
    };
    group(lines, recipe_line_field::kReceta.position, false);
    // Steps are stamped with their memos, unlike the lines. Master is then put back on the record,
    // because SaveOne writes to it right after the comparison.
    group(steps, recipe_step_field::kReceta.position, true);
    (void)master.GoTo(record);
    return stamp;
}

QString RecipeChangedMessage() {
    return QStringLiteral(u"La receta fue modificada por otro usuario; vuelva a cargarla antes "
                          u"de guardar");
}

namespace {

// Weighs every line with its ingredient's record as it is now; a table that cannot be read
// is the answer.
core::Status RefreshLineWeights(RecipeStore& s, RecipeRows& rows) {
    for (RecipeRow& row : rows) {
        const double key = RecipeNumber(row, ing::kCveIng);
        if (key == 0) continue;
        // A short row is lengthened first, since the values below are set by position without a
        // check of the size.
        if (row.size() < size_t(ing::kFieldCount)) row.resize(size_t(ing::kFieldCount));
        auto set = [&row](int pos, const Value& v) { row[size_t(pos - 1)] = v; };
        const core::Result<std::optional<IngredientWeights>> read =
            CurrentWeights(s.catalogue, s.personal, key);
        if (!read.ok()) return read.status();
        const std::optional<IngredientWeights>& w = read.value();
        if (!w) {
            set(ing::kPesoNeto, 0.0);  // a deleted recipe adds nothing, and weighs nothing
            continue;
        }
        set(ing::kUnidadB, w->baseUnit);
        set(ing::kPesoUnit, RoundDecimals(w->unitWeight, 3));
        set(ing::kPorComes, RoundDecimals(w->edible, 3));
        // The weight is worked out from the unit weight and edible fraction as just rounded into
        // the row, so the stored grams agree with the stored figures beside them. Without a
        // quantity the row keeps the net weight it came with.
        if (RecipeNumber(row, ing::kCantidad) > 0) {
            set(ing::kPesoNeto,
                NetGrams(RecipeNumber(row, ing::kCantidad), RecipeText(row, ing::kUnidad),
                         w->baseUnit, RecipeNumber(row, ing::kPesoUnit),
                         RecipeNumber(row, ing::kPorComes), w->purchaseUnit, w->content));
        }
    }
    return core::Status::Ok();
}

// The save itself, without the recipes and menus that use the recipe.
SaveOutcome SaveOne(RecipeStore& s, RecipeDraft d) {
    SaveOutcome out;
    // Two ways out: this one for what the user can correct, in the words given, and the next for a
    // table's status, from which the answer is derived. Both return the outcome as filled so far.
    auto refuse = [&out](const QString& message) {
        out.answer = SaveAnswer::Refused(message);
        return out;
    };
    auto fail = [&out](const core::Status& st) {
        out.answer = SaveAnswer::Of(st);
        return out;
    };
    // The value is tested as typed and as VALOR reads it, because the second is what the totals
    // and the master record use.
    if (d.portions <= 0 || VALOR(Value(d.portions)) < 1) {
        return refuse(QStringLiteral(u"El número de Porciones debe ser mayor a 0"));
    }
    if (d.portions >= 10000) {
        return refuse(QStringLiteral(u"El número de Porciones debe ser menor a 10000"));
    }
    if (QString m = CheckRows(d.ingredients); !m.isEmpty()) return refuse(m);
    // Has to come before the totals, which would otherwise be computed from the weights the lines
    // had when they were loaded.
    if (core::Status st = RefreshLineWeights(s, d.ingredients); !st.ok()) {
        return refuse(FaultText(st));
    }
    core::Result<Totals> checked = CheckedTotals(s, d);
    if (!checked.ok()) return refuse(FaultText(checked.status()));
    Totals t = std::move(checked).value();
    // A name of blanks would list the recipe as a blank row and offer it as a blank dish.
    d.name = d.name.trimmed();
    if (d.name.isEmpty()) return refuse(QStringLiteral(u"Debe indicar el nombre de la receta"));
    // Applied before the two lists are built, so the master record and the personal record both
    // carry the lowered amounts.
    if (d.cooked.trimmed() == u"Cocinado") ApplyCookingLosses(t);

    const Writes master = MasterWrites(d, t);
    const Writes personal = PersonalWrites(d, t);
    // All values are measured before the transaction begins, so a refusal here leaves no lock and
    // no record behind. The first message found is kept.
    QString message = Misfit(s.master, master);
    if (message.isEmpty()) message = Misfit(s.personal, personal);
    for (const RecipeRow& row : d.ingredients) {
        if (message.isEmpty() && IsStoredLine(row)) message = Misfit(s.lines, LineWrites(row));
    }
    if (!message.isEmpty()) return refuse(message);

    // Sets the order by which the recipe's personal record is sought below, and gives the server
    // its former order back at the end.
    xbase::OrderGuard keepPersonal(s.personal, QStringLiteral("CLAVE"));
    // Every write of the save goes to the tables in one go at the commit, or none does; its
    // locks are held to the end, so two writers of one recipe never interleave their lines.
    xbase::Transaction tx;
    for (DbServer* table : {&s.master, &s.personal, &s.steps, &s.lines}) {
        if (core::Status st = tx.Enlist(*table); !st.ok()) return fail(st);
    }
    std::optional<xbase::RecordLock> masterLock, personalLock;
    bool personalFound = false;
    if (d.number != 0) {
        // A move that fails without an error of the table means that the record is gone; with one,
        // the fault itself is answered.
        if (!s.master.GoTo(d.record) || s.master.Eof()) {
            return s.master.LastError().ok() ? refuse(QStringLiteral(u"La receta ya no existe."))
                                             : fail(s.master.LastError());
        }
        if (core::Status st = LockRecordWithRetry(s.master, masterLock); !st.ok()) return fail(st);
        // Compared only after the master record is locked: a comparison made before the lock could
        // be out of date by the time of the first write.
        if (!d.loaded.empty() && RecipeStamp(s.master, s.lines, s.steps, d.record) != d.loaded) {
            return refuse(RecipeChangedMessage());
        }
        // The recipe's number is also its key among the personal ingredients. When there is no
        // such record, the branch further down appends one.
        personalFound = s.personal.Seek(Value(double(d.number)), false);
        if (personalFound) {
            if (core::Status st = LockRecordWithRetry(s.personal, personalLock); !st.ok()) {
                return fail(st);
            }
        }
    } else {
        const core::Result<qint64> number = TryTakeCounterNumber(GDBGENERAL.get(), Counter::kReceta);
        if (!number.ok()) {
            out.answer = SaveAnswer::Told(number.status());
            return out;
        }
        // Number and record go into the draft, so that from here on a new recipe and an existing
        // one take the same path.
        d.number = number.value();
        out.created = true;
        core::Status st = s.master.Append();
        if (st.ok())
            st = s.master.FieldPut(recipe_master_field::kNumero.position, double(d.number));
        if (!st.ok()) return fail(st);
        d.record = s.master.RecNo();
    }
    if (!personalFound) {
        // A new recipe, or one whose personal record went missing, gets one with its key.
        core::Status st = s.personal.Append();
        if (st.ok()) st = s.personal.FieldPut(ingredient_field::kClave.position, double(d.number));
        if (!st.ok()) return fail(st);
    }
    core::Status st = Put(s.master, master);
    // Covers the master record alone, as the steps and lines are still to be written. SaveRecipe
    // replaces it with the full stamp after the commit.
    if (st.ok()) out.stamp = StampOf(s.master);
    if (st.ok()) st = Put(s.personal, personal);
    // A record that was there is released through its lock; an appended one has no RecordLock
    // object and is unlocked through its table.
    st = personalLock ? personalLock->Release(st) : (st.ok() ? s.personal.Unlock() : st);
    if (st.ok()) st = WriteSteps(s.steps, d.number, d.steps);
    if (st.ok()) st = WriteLines(s.lines, d.number, d.ingredients);
    if (masterLock) {
        // The master record is let go last, after steps and lines, since its lock is what keeps a
        // second writer of the recipe out. In the other branch Unlock runs even after a failure,
        // but its status counts only when all went well before.
        st = masterLock->Release(st);
    } else if (core::Status unlocked = s.master.Unlock(); st.ok()) {
        st = unlocked;
    }
    if (st.ok()) st = tx.Commit();
    if (!st.ok()) return fail(st);
    // Comes after the commit, so the lists are refilled from tables that already hold the new
    // recipe, and only for a new one.
    if (out.created) out.told = FILLINGREDS();
    out.answer = SaveAnswer::Saved();
    out.number = d.number;
    out.record = d.record;
    out.ingredients = std::move(d.ingredients);
    return out;
}

QString LineKey(qint64 key) { return xbase::FormatNumber(double(key), 7, 0); }

// The recipes with a line of component `key`, by the lines' tag "Ingredientes".
std::set<qint64> UsersOf(DbServer& lines, qint64 key) {
    // A set, because one recipe may use the component in several lines. The numbers are gathered
    // before anything is saved: SaveAgain moves and rewrites this same table, which would upset a
    // walk still under way.
    std::set<qint64> users;
    // Lasts for this function only. The saves that follow need the lines back in their order by
    // recipe.
    xbase::OrderGuard byComponent(lines, QStringLiteral("Ingredientes"));
    if (!byComponent.ok()) return users;
    lines.Seek(Value(LineKey(key)), true);
    while (!lines.Eof() &&
           qint64(lines.FieldGet(recipe_line_field::kCveIng.position).number()) == key) {
        users.insert(qint64(lines.FieldGet(recipe_line_field::kReceta.position).number()));
        if (!lines.Skip()) break;
    }
    return users;
}

// Saves stored recipe `number` again as it stands in the tables; "" or the reason it was not.
QString SaveAgain(RecipeStore& s, qint64 number) {
    int64_t record = 0;
    {
        // The block ends the guard, and with it the borrowed order, before the recipe is loaded. A
        // record of 0 then stands for "not found".
        xbase::OrderGuard byNumber(s.master, QStringLiteral("NUMERO"));
        if (byNumber.ok() && s.master.Seek(Value(double(number)))) record = s.master.RecNo();
    }
    if (record == 0)
        return QStringLiteral(u"no está en \"%1\"").arg(TableFile(ProgramTable::kTlRecetasMast));
    const core::Result<RecipeContents> loaded =
        LoadRecipe(s.master, s.lines, s.steps, record, GINGREDIENTES);
    if (!loaded.ok()) return FaultText(loaded.status());
    const RecipeHeader& h = loaded->header;
    RecipeDraft d;
    d.number = h.number;
    d.record = h.record;
    d.name = h.name;
    d.category = h.category;
    d.portions = h.portions;
    d.prepMinutes = h.prepMinutes;
    d.cookMinutes = h.cookMinutes;
    d.cooked = h.cooked;
    d.ingredients = loaded->ingredients;
    d.steps = loaded->steps;
    // Taken at once after the load, so that SaveOne, which compares it again under the lock,
    // notices a change by another user in between.
    d.loaded = RecipeStamp(s.master, s.lines, s.steps, record);
    // SaveOne and not SaveRecipe: the latter would start a walk of its own for each recipe, while
    // RetotalUsers already goes through the levels.
    const SaveOutcome saved = SaveOne(s, std::move(d));
    return saved.answer.saved() ? QString() : saved.answer.message;
}

// Names the recipe in a message by number and name, or by the number alone when its record is not
// found.
QString RecipeLabel(DbServer& master, qint64 number) {
    xbase::OrderGuard byNumber(master, QStringLiteral("NUMERO"));
    if (byNumber.ok() && master.Seek(Value(double(number)))) {
        return QStringLiteral("%1 \"%2\"")
            .arg(number)
            .arg(master.FieldGet(recipe_master_field::kNombre.position).string().trimmed());
    }
    return QString::number(number);
}

}  // namespace

QString RetotalUsers(RecipeStore& s, qint64 number) {
    struct Change {
        qint64 recipe;
        std::vector<qint64> chain;  // the recipes it came through, itself last
    };
    QStringList problems;
    // Gathers the recipes whose stored figures changed, beginning with the one that was saved or
    // deleted, for the menus at the end.
    std::set<qint64> changed{number};
    std::vector<Change> level{{number, {number}}};
    // Each level adds a recipe to every chain and no chain holds a recipe twice, so the
    // levels end by themselves; the bound guards against tables that change under the walk.
    const int64_t bound = std::max<int64_t>(1, s.master.LastRec()) + 1;
    for (int64_t depth = 0; !level.empty() && depth < bound; ++depth) {
        std::vector<Change> next;
        for (const Change& change : level) {
            for (qint64 user : UsersOf(s.lines, change.recipe)) {
                // Only the own chain is searched, not all recipes seen so far, because a recipe
                // may have to be saved twice. If 2 and 3 use 1, and 3 also uses 2, then 3 may be
                // saved in the first level before 2 is; the second level reaches it again through
                // 2 and corrects it.
                if (std::find(change.chain.begin(), change.chain.end(), user) !=
                    change.chain.end()) {
                    continue;  // a recipe inside itself: its chain has been through it
                }
                const QString fault = SaveAgain(s, user);
                // A recipe that could not be saved keeps its old figures, so it is reported and
                // this chain goes no further up.
                if (!fault.isEmpty()) {
                    problems << QStringLiteral(u"La receta %1 no se recalculó: %2")
                                    .arg(RecipeLabel(s.master, user), fault);
                    continue;
                }
                changed.insert(user);
                // The chain is copied, since other users of the same recipe continue from it too.
                Change up{user, change.chain};
                up.chain.push_back(user);
                next.push_back(std::move(up));
            }
        }
        level = std::move(next);
    }
    // Done once, after the last level, so that menus are stored with the final figures of the
    // recipes.
    const QString menus = RetotalMenusServing(changed, s.catalogue, s.personal);
    if (!menus.isEmpty()) problems << menus;
    // A recipe reached through two chains can fail twice for the same reason; it is told once.
    problems.removeDuplicates();
    return problems.join(QLatin1Char('\n'));
}

SaveOutcome SaveRecipe(RecipeStore& s, RecipeDraft d) {
    SaveOutcome out = SaveOne(s, std::move(d));
    // What the next save of the window compares, as the tables now hold it.
    if (out.answer.saved()) out.stamp = RecipeStamp(s.master, s.lines, s.steps, out.record);
    // Trouble with the dependents goes into its own text and leaves the answer as saved: the
    // recipe itself is already committed.
    if (out.answer.saved()) out.dependents = RetotalUsers(s, out.number);
    return out;
}

SaveAnswer DeleteRecipe(RecipeStore& s, int64_t record, Notices& told) {
    // Nothing to delete counts as done, and no transaction is opened for it.
    if (record < 1 || !s.master.GoTo(record) || s.master.Eof()) return SaveAnswer::Saved();
    // Read before the deletion, since lines, steps and personal record are all found by this
    // number.
    const double number = s.master.FieldGet(recipe_master_field::kNumero.position).number();
    // The master, lines, steps and personal record go together, or none does.
    xbase::Transaction tx;
    for (DbServer* table : {&s.master, &s.lines, &s.steps, &s.personal}) {
        if (core::Status st = tx.Enlist(*table); !st.ok()) return SaveAnswer::Of(st);
    }
    {
        std::optional<xbase::RecordLock> lock;
        if (core::Status st = LockRecordWithRetry(s.master, lock); !st.ok()) return SaveAnswer::Of(st);
        core::Status st = s.master.Delete();
        if (st.ok()) st = s.master.Commit();
        if (st = lock->Release(st); !st.ok()) return SaveAnswer::Of(st);
    }
    // The records of the lines and steps are gathered first: each deletion hides its record.
    auto deleteGroup = [number](DbServer& t, int keyField) -> core::Status {
        std::vector<int64_t> recs;
        t.Seek(Value(KeyText(number, 7)), true);
        while (!t.Eof() && t.FieldGet(keyField).number() == number) {
            recs.push_back(t.RecNo());
            // A failed step forward ends the deletion instead of just the loop, as a list cut
            // short would leave records of the recipe behind.
            if (!t.Skip(1)) return t.LastError();
        }
        for (int64_t rec : recs) {
            if (!t.GoTo(rec)) return t.LastError();
            std::optional<xbase::RecordLock> lock;
            if (core::Status st = LockRecordWithRetry(t, lock); !st.ok()) return st;
            core::Status st = t.Delete();
            if (st.ok()) st = t.Commit();
            if (st = lock->Release(st); !st.ok()) return st;
        }
        return core::Status::Ok();
    };
    if (core::Status st = deleteGroup(s.lines, recipe_line_field::kReceta.position); !st.ok()) {
        return SaveAnswer::Of(st);
    }
    if (core::Status st = deleteGroup(s.steps, recipe_step_field::kReceta.position); !st.ok()) {
        return SaveAnswer::Of(st);
    }
    xbase::OrderGuard keep(s.personal, QStringLiteral("CLAVE"));
    bool personalGone = false;
    // A master record with number 0 has no personal record sought for it, and for the same reason
    // no dependents are walked below.
    if (number != 0 && s.personal.Seek(Value(number), false)) {
        std::optional<xbase::RecordLock> lock;
        if (core::Status st = LockRecordWithRetry(s.personal, lock); !st.ok()) return SaveAnswer::Of(st);
        core::Status st = s.personal.Delete();
        if (st.ok()) st = s.personal.Commit();
        if (st = lock->Release(st); !st.ok()) return SaveAnswer::Of(st);
        personalGone = true;
    }
    // Committed before the dependents are saved, each of which opens a transaction of its own in
    // SaveOne. A dependent that fails is told but does not bring the deleted recipe back.
    if (core::Status st = tx.Commit(); !st.ok()) return SaveAnswer::Of(st);
    if (personalGone) told.Append(FILLINGREDS());
    // The walk now finds the personal record gone, so RefreshLineWeights gives the lines that used
    // this recipe a net weight of 0.
    const QString left = number != 0 ? RetotalUsers(s, qint64(number)) : QString();
    if (!left.isEmpty()) told.Error(left, QStringLiteral("Recetas"));
    return SaveAnswer::Saved();
}
