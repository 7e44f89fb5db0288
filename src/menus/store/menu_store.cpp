/*
 * Reads, totals, checks and writes menus kept in two tables: a master table with one record per
 * meal plus a total record at meal 0, and a detail table with one record per filled row. Save
 * weighs the rows again, totals them and checks that the numbers fit before it takes both locks,
 * compares the stamp and writes. Retotal locks first, rebuilds a draft from the tables and goes
 * through the same totals, checks and writes. Write stamps its records from m_date and m_time, so
 * its caller sets them beforehand. The methods share the record position of each server, so a call
 * to one can move the record another was reading.
 */
#include "menus/store/menu_store.h"

#include <algorithm>
#include <map>
#include <optional>

#include <QFileInfo>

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
#include "data/totals_units.h"
#include "menus/store/menu_rows.h"
#include "platform/xbase/db_server.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/server_guards.h"
#include "platform/xbase/transaction.h"

namespace {

// Drops the folder, so that a message to the user names the table's file alone.
QString BaseName(const xbase::DbServer& server) {
    return QFileInfo(server.FileName()).fileName();
}

const QString kNotSaved = QStringLiteral(u"No se pudo guardar el menú.");

// The fixed sentence comes first and the cause follows on a line of its own.
SaveAnswer Fault(const QString& text) { return SaveAnswer::Refused(kNotSaved + u'\n' + text); }

// The totals of a menu that cannot be worked out: a unit without weight is refused with the
// text that names it, a table fault as a failed save.
SaveAnswer TotalsFailure(const core::Status& st) {
    return IsUnitWithoutWeight(st) ? SaveAnswer::Refused(FaultText(st)) : Fault(FaultText(st));
}


namespace master_field = menu_master_field;
namespace line_field = menu_line_field;

// The fields of a detail line and the meal row positions they take their values from.
const std::pair<TableField, int> kLineFields[] = {
    {line_field::kClave, meal_row::kCveIng},      {line_field::kCantidad, meal_row::kCantidad},
    {line_field::kUnidad, meal_row::kUnidad},     {line_field::kUnidadB, meal_row::kUnidadb},
    {line_field::kPesoUnit, meal_row::kPesoUnit}, {line_field::kPorComes, meal_row::kPorComes},
    {line_field::kPesoNeto, meal_row::kPesoNeto},
};

// The two unit columns are stored as text; every other column goes through VALORF and is stored as
// a number. CheckLinesFit makes the same split, so a column added to kLineFields has to suit both.
xbase::Value LineValue(const grid::Row& row, int position) {
    const xbase::Value v = RowValue(row, position);
    if (position == meal_row::kUnidad || position == meal_row::kUnidadb) {
        return xbase::Value(v.string());
    }
    return xbase::Value(VALORF(v));
}

// Whether `value` can be stored in field `pos` of `table` at the field's width and decimals.
bool Fits(xbase::DbServer& table, int pos, double value) {
    // The length counts the sign, the point and the decimals, as the field's own width does. With
    // width 6 and 2 decimals, 123.45 takes 6 characters and fits, while 1234.5 becomes "1234.50",
    // 7 characters, and does not. Rounding comes first because it can add a digit: 999.996 becomes
    // "1000.00".
    const int decimals = table.FieldDec(pos);
    return QString::number(RoundDecimals(value, decimals), 'f', decimals).size() <=
           table.FieldLen(pos);
}

core::Status NotFitting(xbase::DbServer& table, int pos, double value) {
    return core::Status::Worded(
        core::Status::Code::kOutOfRange,
        QStringLiteral(u"El valor %1 no cabe en el campo %2 (N %3.%4) de \"%5\".")
            .arg(value)
            .arg(table.FieldName(pos))
            .arg(table.FieldLen(pos))
            .arg(table.FieldDec(pos))
            .arg(BaseName(table)));
}

// Every number a meal's or the menu's record takes fits its field.
core::Status CheckMasterFits(xbase::DbServer& master, const Totals& r, double diners) {
    // Positions count from 1 and the totals vector from 0, hence the "- 1" at each use: block
    // field 1 takes r[0].
    std::vector<std::pair<int, double>> values{
        {master_field::kComensales.position, diners},
        {master_field::kLiquidos.position, r[kLiquidsPosition - 1]},
        {master_field::kCosto.position, r[kCostPosition - 1]}};
    for (int p = 1; p <= kBlockSize; ++p) {
        values.emplace_back(master_field::kBlock.Position(p), r[size_t(p - 1)]);
    }
    for (const auto& [pos, value] : values) {
        // The first number that does not fit decides the answer, and the message names that field
        // alone.
        if (!Fits(master, pos, value)) return NotFitting(master, pos, value);
    }
    return core::Status::Ok();
}

// Every number of the filled rows fits its field of the lines' table.
core::Status CheckLinesFit(xbase::DbServer& detail, const grid::Rows& rows) {
    for (const grid::Row& row : rows) {
        // WriteLines stores nothing of an empty row, so a number left in one must not stop the
        // save.
        if (IsEmptyMealRow(row)) continue;
        for (const auto& [field, position] : kLineFields) {
            if (position == meal_row::kUnidad || position == meal_row::kUnidadb) continue;
            const int pos = field.position;
            const double value = VALORF(RowValue(row, position));
            if (!Fits(detail, pos, value)) return NotFitting(detail, pos, value);
        }
    }
    return core::Status::Ok();
}

}  // namespace

// Both parts are padded with blanks on the left, so that the order of the text is the order of the
// numbers: menu 42, meal 3 gives "    42 3". The widths are minimums and cut nothing, so a number
// above 999999 or a meal above 99 would make a longer key that no longer lines up with the index.
QString MenuKey(qint64 number, int meal) {
    return QStringLiteral("%1%2").arg(number, 6).arg(meal, 2);
}

// Starts with the meal's key, which is why LoadMeal can find a meal's first line by MenuKey alone.
// Row 12 of menu 42, meal 3 gives "    42 312"; rows above 99 would outgrow their two columns.
QString MenuLineKey(qint64 number, int meal, int row) {
    return MenuKey(number, meal) + QStringLiteral("%1").arg(row, 2);
}

grid::Rows MenuStore::ListRows() {
    grid::Rows rows;
    xbase::DbServer& master = *m_s.master;
    for (bool more = master.GoTop(); more && !master.Eof(); more = master.Skip()) {
        // Only the total record has meal 0, so a menu is listed once however many meals it has. A
        // menu whose total record is missing does not appear.
        if (master.FieldGet(master_field::kComida.position).number() == 0) {
            rows.push_back(MenuListRow(master));
        }
    }
    return rows;
}

// A linear search by exact key, in which the first match wins. It runs once per stored line, so
// the name shown follows the current list and not the menu's save.
QString MenuStore::LookUpName(double key) const {
    for (const IngredientRow& e : GINGREDIENTES) {
        if (double(e.key) == key) return e.name;
    }
    return QStringLiteral("No Encontrado");
}

grid::Rows MenuStore::LoadMeal(qint64 number, int meal) {
    grid::Rows rows;
    xbase::DbServer& detail = *m_s.detail;
    (void)detail.Seek(xbase::Value(MenuKey(number, meal)), true);
    auto get = [&detail](const TableField& f) { return detail.FieldGet(f.position); };
    // The seek lands on the meal's first line, or on whatever record follows where that line would
    // be. The test of menu and meal therefore comes before each record is used: a meal without
    // lines ends the loop at once, and a filled one ends at the next meal or menu.
    while (!detail.Eof() && get(line_field::kNumero).number() == double(number) &&
           get(line_field::kComida).number() == meal) {
        const double key = get(line_field::kClave).number();
        // The cells must stand in the order of the meal_row positions, because the rest of the
        // code reads and writes them by position.
        rows.push_back({xbase::Value(number), xbase::Value(meal), get(line_field::kOrden),
                        xbase::Value(key), get(line_field::kCantidad), get(line_field::kUnidad),
                        get(line_field::kUnidadB), get(line_field::kPesoUnit),
                        get(line_field::kPorComes), get(line_field::kPesoNeto),
                        xbase::Value(LookUpName(key))});
        if (!detail.Skip()) break;
    }
    // Numbering goes on from the stored lines: with 3 of them the blank rows start at 4. When the
    // stored lines already fill the page or exceed it, the loop adds nothing.
    for (int k = int(rows.size()) + 1; k <= kMealPageRows; ++k) {
        rows.push_back(BlankMealRow(xbase::Value(number), meal, k));
    }
    return rows;
}

LoadedMenu MenuStore::Load(qint64 number, const QStringList& mealTitles) {
    LoadedMenu menu;
    xbase::DbServer& master = *m_s.master;
    // Without a total record the name, diners, date and time keep their defaults, and the meals
    // are still loaded below.
    if (master.Seek(xbase::Value(MenuKey(number, 0)))) {
        menu.name = master.FieldGet(master_field::kNombre.position).string();
        menu.diners = master.FieldGet(master_field::kComensales.position).number();
        menu.date = master.FieldGet(master_field::kFecha.position).date();
        menu.time = master.FieldGet(master_field::kHora.position).string();
    }
    for (int i = 1; i <= int(mealTitles.size()); ++i) {
        menu.meals.push_back(LoadMeal(number, i));
        const Totals r = master.Seek(xbase::Value(MenuKey(number, i)))
                             ? TotalsOfMasterRecord(master)
                             : Totals();
        menu.summary.push_back(SummaryRow(mealTitles[i - 1], r));
    }
    const Totals total = master.Seek(xbase::Value(MenuKey(number, 0)))
                             ? TotalsOfMasterRecord(master)
                             : Totals();
    menu.summary.push_back(SummaryRow(QStringLiteral("Total"), total));
    menu.stamp = Stamp(number);
    return menu;
}

// Builds one flat list: for each record its number and then its values, with a "|" closing each
// table so that a master value cannot pass for a detail value. A menu without records still gives
// the two marks, so a stamp made here is never empty and an empty one can mean that none was
// taken.
RecordStamp MenuStore::Stamp(qint64 number) {
    RecordStamp stamp;
    // Both tables lead with the menu's number.
    const std::pair<xbase::DbServer*, TableField> tables[] = {{m_s.master, master_field::kNumero},
                                                              {m_s.detail, line_field::kNumero}};
    for (const auto& [t, numberField] : tables) {
        (void)t->Seek(xbase::Value(QStringLiteral("%1").arg(number, 6)), true);
        while (!t->Eof() && t->FieldGet(numberField.position).number() == double(number)) {
            // With the record number in the list, a line deleted and made again with the same
            // contents still counts as a change.
            stamp.push_back(xbase::Value(double(t->RecNo())));
            for (xbase::Value& v : StampOf(*t)) stamp.push_back(std::move(v));
            if (!t->Skip()) break;
        }
        stamp.push_back(xbase::Value(QStringLiteral("|")));
    }
    return stamp;
}

core::Result<Totals> MenuStore::MealTotals(const grid::Rows& rows) {
    // Worked out before the sum, which holds the ingredient tables in its own order.
    std::map<double, RecipePortion> portions;
    for (const grid::Row& row : rows) {
        const double key = VALORF(RowValue(row, meal_row::kCveIng));
        // Ingredients, empty rows and recipes already in the map are passed over, so a dish served
        // in two rows is worked out once. A recipe that gives no portion is not kept in the map.
        if (key < kFirstRecipeKey || IsEmptyMealRow(row) || portions.count(key)) continue;
        if (const std::optional<RecipePortion> portion = m_portions.Of(key)) {
            portions.emplace(key, *portion);
        }
    }
    // Holds the map by reference, so it must not outlive this call. A key without a portion gives
    // nullopt.
    const RecipePortionOf portionOf = [&portions](double key) -> std::optional<RecipePortion> {
        const auto found = portions.find(key);
        if (found == portions.end()) return std::nullopt;
        return found->second;
    };
    return CALCULADATOS(*m_s.ingreds, *m_s.personal, std::span<const TotalsRow>(rows), 1, 2,
                        portionOf);
}

// Changes the caller's rows, and they stay changed even when the totals then fail. The weights
// must come first, since the totals are worked out from these rows.
core::Result<Totals> MenuStore::MealTotalsOf(grid::Rows& rows) {
    if (core::Status st = RefreshWeights(rows); !st.ok()) return st;
    return MealTotals(rows);
}

QString MenuChangedMessage() {
    return QStringLiteral(u"El menú fue modificado por otro usuario; vuelva a cargarlo antes de "
                          u"guardar");
}

// Uses the detail, ingredient and recipe servers but not the master, and COSTOCOMIDA relies on
// this when it passes no master. Rounding comes last: at 1.234 per person, 100 diners cost 123.40,
// where a cost already rounded to 1.23 would give 123.00.
core::Result<double> MenuStore::MealCostFor(qint64 number, int meal, double diners) {
    grid::Rows rows = LoadMeal(number, meal);
    for (grid::Row& row : rows) {
        if (IsEmptyMealRow(row)) continue;
        // The rows are a copy read from the table, so the multiplied quantities are never stored.
        row[size_t(meal_row::kCantidad - 1)] =
            xbase::Value(VALORF(RowValue(row, meal_row::kCantidad)) * diners);
    }
    const core::Result<Totals> totals = MealTotals(rows);
    if (!totals.ok()) return totals.status();
    return RoundDecimals(totals.value()[kCostPosition - 1], 2);
}

core::Status MenuStore::RefreshWeights(grid::Rows& rows) {
    for (grid::Row& row : rows) {
        if (IsEmptyMealRow(row)) continue;
        // The writes below index the row without a bounds check, so a short row is lengthened
        // first.
        if (row.size() < size_t(meal_row::kCount)) row.resize(size_t(meal_row::kCount));
        auto put = [&row](int position, const xbase::Value& v) { row[size_t(position - 1)] = v; };
        const core::Result<std::optional<IngredientWeights>> read =
            CurrentWeights(*m_s.ingreds, *m_s.personal, VALORF(RowValue(row, meal_row::kCveIng)));
        // A fault ends the pass midway: the rows before this one already have their new weights
        // and the rest keep the old ones.
        if (!read.ok()) return read.status();
        std::optional<IngredientWeights> w = read.value();
        if (!w) {
            // A dish whose recipe was deleted adds nothing, so it weighs nothing either.
            put(meal_row::kPesoNeto, xbase::Value(0.0));
            continue;
        }
        const double key = VALORF(RowValue(row, meal_row::kCveIng));
        // Keys from kFirstRecipeKey up are recipes. The weight of the portion replaces the one
        // from the ingredient record and must do so before the cells and the net grams are set
        // below; without a portion the record's weight stands.
        if (key >= kFirstRecipeKey) {
            if (const std::optional<RecipePortion> portion = m_portions.Of(key)) {
                w->unitWeight = portion->grams;
            }
        }
        put(meal_row::kUnidadb, xbase::Value(w->baseUnit));
        put(meal_row::kPesoUnit, xbase::Value(w->unitWeight));
        put(meal_row::kPorComes, xbase::Value(w->edible));
        // Uses the weights just read and not the row's old cells, so unit weight, edible fraction
        // and net grams agree with each other.
        put(meal_row::kPesoNeto,
            xbase::Value(NetGrams(VALORF(RowValue(row, meal_row::kCantidad)),
                                  RowValue(row, meal_row::kUnidad).string(), w->baseUnit,
                                  w->unitWeight, w->edible, w->purchaseUnit, w->content)));
    }
    return core::Status::Ok();
}

SaveAnswer MenuStore::Save(MenuDraft& draft, const QDateTime& now) {
    // A name of blanks would list the menu as a blank row.
    if (draft.name.trimmed().isEmpty()) {
        return SaveAnswer::Refused(QStringLiteral(u"Debe indicar el nombre del menú"));
    }
    std::vector<Totals> totals;
    // Taken by reference, so the weights written later are the refreshed ones. The totals are
    // pushed in the order of the meals, and CheckFits and Write pair the two by index.
    for (grid::Rows& rows : draft.meals) {
        core::Result<Totals> meal = MealTotalsOf(rows);
        if (!meal.ok()) return TotalsFailure(meal.status());
        totals.push_back(std::move(meal).value());
    }
    // Numbers too wide for their fields are found before anything is written.
    if (core::Status st = CheckFits(draft, totals); !st.ok()) return Fault(FaultText(st));
    // Every write goes to the tables in one go at the commit, or none does; every lock the
    // save needs is held before the first write and to the end.
    xbase::Transaction tx;
    for (xbase::DbServer* t : {m_s.master, m_s.detail}) {
        if (core::Status st = tx.Enlist(*t); !st.ok()) return Fault(FaultText(st));
    }
    // The guards unlock on every early return below. Retotal takes the master and then the detail
    // too; with one order everywhere, two users cannot each hold one table while waiting for the
    // other.
    std::optional<xbase::FileLock> masterLock, detailLock;
    if (core::Status st = LockTableWithRetry(*m_s.master, masterLock); !st.ok()) {
        return TableLockAnswer(*m_s.master, st, kNotSaved);
    }
    if (core::Status st = LockTableWithRetry(*m_s.detail, detailLock); !st.ok()) {
        return TableLockAnswer(*m_s.detail, st, kNotSaved);
    }
    // Compared under the locks, so no other save can come between this check and the write. A new
    // menu has no records to compare.
    if (draft.number != 0 && ChangedSinceLoaded(draft)) {
        return SaveAnswer::Refused(MenuChangedMessage());
    }
    // The number goes into a copy, so when the counter fails the draft keeps 0 and still counts as
    // never saved.
    MenuDraft saved = draft;
    if (saved.number == 0) {
        // Taken after the checks and the locks, so a save refused by them uses up no number.
        const core::Result<qint64> number =
            TryTakeCounterNumber(m_s.general ? m_s.general : GDBGENERAL.get(), Counter::kMenu);
        if (!number.ok()) return SaveAnswer::Told(number.status());  // the guards unlock
        saved.number = number.value();
    }
    // One date and time serve all the records of this save; WriteMaster reads them from these
    // members.
    m_date = now.date();
    m_time = now.time().toString(QStringLiteral("HH:mm:ss"));
    core::Status written = Write(saved, totals);
    written = detailLock->Release(masterLock->Release(written));
    // An error from the write or from either release skips the commit, and the transaction ends
    // without one.
    if (written.ok()) written = tx.Commit();
    // The number is the menu's from now on, even after a failed write, so that the next
    // save finds the records this one made.
    draft.number = saved.number;
    if (!written.ok()) return Fault(FaultText(written));
    draft.date = m_date;
    draft.time = m_time;
    // Taken after the commit, because the records just appended cannot be found through the index
    // before it. The next save from the same window compares against this stamp.
    draft.stamp = Stamp(draft.number);
    return SaveAnswer::Saved();
}

// Gives the highest meal position found, not a count: records at meals 1 and 4 give 4, and Retotal
// then also handles 2 and 3 as blank meals. A menu with no records, or with only its total record,
// gives 0.
int MenuStore::StoredMeals(qint64 number) {
    int meals = 0;
    xbase::DbServer& master = *m_s.master;
    (void)master.Seek(xbase::Value(QStringLiteral("%1").arg(number, 6)), true);
    while (!master.Eof() &&
           master.FieldGet(master_field::kNumero.position).number() == double(number)) {
        meals = std::max(meals, int(master.FieldGet(master_field::kComida.position).number()));
        if (!master.Skip()) break;
    }
    // The lines are searched as well, so a meal that has lines but no master record is still
    // counted.
    xbase::DbServer& detail = *m_s.detail;
    (void)detail.Seek(xbase::Value(QStringLiteral("%1").arg(number, 6)), true);
    while (!detail.Eof() &&
           detail.FieldGet(line_field::kNumero.position).number() == double(number)) {
        meals = std::max(meals, int(detail.FieldGet(line_field::kComida.position).number()));
        if (!detail.Skip()) break;
    }
    return meals;
}

SaveAnswer MenuStore::Retotal(qint64 number) {
    // Locked before the menu is read, so no save slips in between the read and the write.
    std::optional<xbase::FileLock> masterLock, detailLock;
    if (core::Status st = LockTableWithRetry(*m_s.master, masterLock); !st.ok()) {
        return TableLockAnswer(*m_s.master, st, kNotSaved);
    }
    if (core::Status st = LockTableWithRetry(*m_s.detail, detailLock); !st.ok()) {
        return TableLockAnswer(*m_s.detail, st, kNotSaved);
    }
    MenuDraft draft;
    draft.number = number;
    xbase::DbServer& master = *m_s.master;
    if (master.Seek(xbase::Value(MenuKey(number, 0)))) {
        draft.name = master.FieldGet(master_field::kNombre.position).string();
        draft.diners = master.FieldGet(master_field::kComensales.position).number();
        draft.date = master.FieldGet(master_field::kFecha.position).date();
        draft.time = master.FieldGet(master_field::kHora.position).string();
    }
    const int meals = StoredMeals(number);
    std::vector<Totals> totals;
    for (int i = 1; i <= meals; ++i) {
        // Weighed in place inside the draft, so that the write below stores the new weights and
        // not those just loaded.
        draft.meals.push_back(LoadMeal(number, i));
        core::Result<Totals> meal = MealTotalsOf(draft.meals.back());
        // Nothing has been written at this point, so a failed meal leaves every record of the menu
        // as it was.
        if (!meal.ok()) return TotalsFailure(meal.status());
        totals.push_back(std::move(meal).value());
    }
    if (core::Status st = CheckFits(draft, totals); !st.ok()) return Fault(FaultText(st));
    // The stored date and time are written back instead of the current ones, since nobody edited
    // the menu.
    m_date = draft.date;
    m_time = draft.time;
    core::Status written = Write(draft, totals);
    written = detailLock->Release(masterLock->Release(written));
    if (!written.ok()) return Fault(FaultText(written));
    return SaveAnswer::Saved();
}

bool MenuStore::ChangedSinceLoaded(const MenuDraft& draft) {
    // Every save stamps the total record with its date and time: another stamp than the one
    // the window loaded is another user's save. A menu without its total record gets it back.
    if (!draft.stamp.empty()) return Stamp(draft.number) != draft.stamp;
    xbase::DbServer& master = *m_s.master;
    if (!master.Seek(xbase::Value(MenuKey(draft.number, 0)))) return false;
    // The time is trimmed on both sides, so blanks that pad the field do not count as a change.
    return master.FieldGet(master_field::kFecha.position).date() != draft.date ||
           master.FieldGet(master_field::kHora.position).string().trimmed() != draft.time.trimmed();
}

// The sums need their own check, because they can outgrow a field that each meal fits: three meals
// of 400.00 fit a width of 6, but their 1200.00 takes 7 characters. A draft without meals has only
// its diners and zeros checked.
core::Status MenuStore::CheckFits(const MenuDraft& draft, const std::vector<Totals>& totals) {
    Totals sum(kTotalsSize, 0.0);
    for (size_t i = 0; i < totals.size(); ++i) {
        core::Status st = CheckMasterFits(*m_s.master, totals[i], draft.diners);
        if (st.ok()) st = CheckLinesFit(*m_s.detail, draft.meals[i]);
        if (!st.ok()) return st;
        for (size_t p = 0; p < sum.size(); ++p) sum[p] += totals[i][p];
    }
    return CheckMasterFits(*m_s.master, sum, draft.diners);
}

// Leaves the master on the wanted record, found or new, and WriteMaster puts its fields there
// without seeking again.
core::Status MenuStore::EnsureMaster(qint64 number, int meal) {
    xbase::DbServer& master = *m_s.master;
    if (master.Seek(xbase::Value(MenuKey(number, meal)))) return core::Status::Ok();
    // A seek that fails and a seek that finds nothing both return false. Without this test a read
    // fault would append a second record for the same meal.
    if (!master.LastError().ok()) return master.LastError();
    // Append keeps the file lock this save holds.
    core::Status st = master.Append(false);
    if (st.ok()) st = master.FieldPut(master_field::kNumero.position, xbase::Value(number));
    if (st.ok()) st = master.FieldPut(master_field::kComida.position, xbase::Value(meal));
    if (st.ok()) st = master.Commit();
    return st;
}

// Each step runs only while the status is ok, so the first error ends the writing and is the one
// returned. The name, date, time and diners go into the record of every meal as well as into the
// total record.
core::Status MenuStore::WriteMaster(const MenuDraft& draft, int meal, const Totals& r) {
    core::Status st = EnsureMaster(draft.number, meal);
    xbase::DbServer& master = *m_s.master;
    const std::pair<TableField, xbase::Value> head[] = {
        {master_field::kNombre, xbase::Value(draft.name)},
        {master_field::kFecha, xbase::Value(m_date)},
        {master_field::kHora, xbase::Value(m_time)},
        {master_field::kComensales, xbase::Value(draft.diners)},
        {master_field::kLiquidos, xbase::Value(r[kLiquidsPosition - 1])},
        {master_field::kCosto, xbase::Value(r[kCostPosition - 1])},
    };
    for (const auto& [field, value] : head) {
        if (st.ok()) st = master.FieldPut(field.position, value);
    }
    for (int p = 1; st.ok() && p <= kBlockSize; ++p) {
        st = master.FieldPut(master_field::kBlock.Position(p), xbase::Value(r[size_t(p - 1)]));
    }
    if (st.ok()) st = master.Commit();
    return st;
}

core::Status MenuStore::WriteLines(qint64 number, int meal, const grid::Rows& rows) {
    xbase::DbServer& detail = *m_s.detail;
    core::Status st;
    for (int j = 1; st.ok() && j <= int(rows.size()); ++j) {
        const grid::Row& row = rows[size_t(j - 1)];
        const bool found = detail.Seek(xbase::Value(MenuLineKey(number, meal, j)));
        // Tells a missing line from a failed read, as in EnsureMaster, so that a fault does not
        // append a duplicate.
        if (!detail.LastError().ok()) return detail.LastError();
        if (IsEmptyMealRow(row)) {
            // An empty row that was never stored needs no change.
            if (found) st = detail.Delete();
        } else {
            // Only a new line gets its menu, meal and order; an existing one was found by them and
            // keeps them.
            if (!found) {
                st = detail.Append(false);
                if (st.ok())
                    st = detail.FieldPut(line_field::kNumero.position, xbase::Value(number));
                if (st.ok()) st = detail.FieldPut(line_field::kComida.position, xbase::Value(meal));
                if (st.ok()) st = detail.FieldPut(line_field::kOrden.position, xbase::Value(j));
            }
            for (const auto& [field, position] : kLineFields) {
                if (st.ok()) st = detail.FieldPut(field.position, LineValue(row, position));
            }
        }
        if (st.ok()) st = detail.Commit();
    }
    return st;
}

core::Status MenuStore::Write(const MenuDraft& draft, const std::vector<Totals>& totals) {
    // The total record first, so that a new menu's records lie in the order of their
    // positions, and a menu that lost its total record gets it back. Each record is sought
    // once: the save's own appends are not in the index until it commits.
    Totals sum(kTotalsSize, 0.0);
    for (const Totals& r : totals) {
        for (int p = 1; p <= kTotalsSize; ++p) {
            // The menu's sum stays 0 at this position; the totals of each meal are passed on
            // unchanged.
            if (p != kNetWeightPosition) sum[size_t(p - 1)] += r[size_t(p - 1)];
        }
    }
    core::Status st = WriteMaster(draft, 0, sum);
    for (int i = 1; st.ok() && i <= int(draft.meals.size()); ++i) {
        st = WriteMaster(draft, i, totals[size_t(i - 1)]);
        if (st.ok()) st = WriteLines(draft.number, i, draft.meals[size_t(i - 1)]);
    }
    return st;
}

// The set names a menu once however many of its lines match, and gives the numbers in ascending
// order. With no keys it returns before the walk, which reads the whole table.
std::set<qint64> MenusServing(xbase::DbServer& details, const std::set<qint64>& keys) {
    std::set<qint64> menus;
    if (keys.empty()) return menus;
    const int keyPos = menu_line_field::kClave.position;
    const int numberPos = menu_line_field::kNumero.position;
    for (bool more = details.GoTop(); more && !details.Eof(); more = details.Skip()) {
        if (keys.count(qint64(details.FieldGet(keyPos).number()))) {
            menus.insert(qint64(details.FieldGet(numberPos).number()));
        }
    }
    return menus;
}

// Each step runs only if the one before succeeded, and the first error is returned. The orders are
// set here so that recipes can be looked up by key.
core::Status MenuRecipeTables::Open() {
    core::Status st = lines.Open(TableFile(ProgramTable::kTlRecetasIng),
                                 xbase::DbServer::Share::kShared, true);
    if (st.ok()) st = lines.SetOrder(QStringLiteral("RECETA"));
    if (st.ok()) {
        st = masters.Open(TableFile(ProgramTable::kTlRecetasMast), xbase::DbServer::Share::kShared,
                          true);
    }
    if (st.ok()) st = masters.SetOrder(QStringLiteral("NUMERO"));
    return st;
}

QString RetotalMenusServing(const std::set<qint64>& keys, xbase::DbServer& ingreds,
                            xbase::DbServer& personal) {
    if (keys.empty()) return QString();
    xbase::DbServer master, detail;
    const QString detailFile = TableFile(ProgramTable::kMenuDetail);
    // Opened first and apart from the master, because only a missing detail table is taken to mean
    // that there are no menus. Any later failure, a missing master included, is reported.
    core::Status st = detail.Open(detailFile, xbase::DbServer::Share::kShared);
    // A folder without menu tables has no menu to store again.
    if (st.IsNotFound()) return QString();
    if (st.ok())
        st = master.Open(TableFile(ProgramTable::kMenuMaster), xbase::DbServer::Share::kShared);
    if (st.ok()) st = master.SetOrder(QStringLiteral("Principal"));
    if (st.ok()) st = detail.SetOrder(QStringLiteral("Principal"));
    // Declared before the store, which keeps pointers to these servers, so they outlive it.
    MenuRecipeTables recipes;
    if (st.ok()) st = recipes.Open();
    if (!st.ok()) {
        return QStringLiteral(u"No se pudieron recalcular los menús que la usan: %1")
            .arg(FaultText(st));
    }
    QStringList problems;
    // No counter table is passed, since Retotal works on menus that already have a number.
    MenuStore store(
        {&ingreds, &personal, &master, &detail, nullptr, &recipes.lines, &recipes.masters});
    // The set is complete before the first Retotal, which matters because Retotal moves the detail
    // server that the search walks.
    for (qint64 number : MenusServing(detail, keys)) {
        const SaveAnswer answer = store.Retotal(number);
        // A menu that fails adds its line to the answer and the pass goes on with the next one.
        if (answer.saved()) continue;
        problems << QStringLiteral(u"El menú %1 no se recalculó: %2").arg(number).arg(answer.message);
    }
    (void)master.Close();
    (void)detail.Close();
    return problems.join(QLatin1Char('\n'));
}

void RegisterMenuFunctions() {
    xbase::RegisterFunction(
        QStringLiteral("COSTOCOMIDA"), 3, 3,
        [](std::span<const xbase::Value> args) -> core::Result<xbase::Value> {
            // Without the two shared servers open there is nothing to cost from, and the report
            // shows 0.
            if (!GDBINGRED || !GDBPERSONAL) return xbase::Value(0.0);
            xbase::DbServer detail;
            if (!detail
                     .Open(TableFile(ProgramTable::kMenuDetail), xbase::DbServer::Share::kShared,
                           true)
                     .ok() ||
                !detail.SetOrder(QStringLiteral("Principal")).ok()) {
                return xbase::Value(0.0);
            }
            // Without the recipe tables a recipe is costed from its record, as before.
            MenuRecipeTables recipes;
            const bool withRecipes = recipes.Open().ok();
            // The master is left out because MealCostFor reads only the lines, and the counter
            // because nothing is saved.
            MenuStore store({GDBINGRED.get(), GDBPERSONAL.get(), nullptr, &detail, nullptr,
                             withRecipes ? &recipes.lines : nullptr,
                             withRecipes ? &recipes.masters : nullptr});
            const core::Result<double> cost = store.MealCostFor(
                qint64(args[0].number()), int(args[1].number()), args[2].number());
            // A unit without weight is the report's error, which the report shows, naming
            // the unit, and which ends the run; a table that cannot be read counts 0.
            if (!cost.ok() && IsUnitWithoutWeight(cost.status())) return cost.status();
            return xbase::Value(cost.value_or(0.0));
        });
}
