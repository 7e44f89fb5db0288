/*
 * Reads and writes weekly programmes, each a week record plus seven day records, and looks menus
 * up by name. Save takes both tables into one transaction, locks them, reads the week again
 * through Load to compare it with what the caller had loaded, and only then writes through
 * WriteWeek and WriteDay. The methods share the servers and move their order and current record,
 * so a caller can't count on either staying put.
 */
#include "menus/week/core/week_store.h"

#include <optional>

#include "data/counters.h"
#include "data/fault_text.h"
#include "data/in_use_message.h"
#include "data/lock_rule.h"
#include "data/schema_fields.h"
#include "data/shared_servers.h"
#include "platform/xbase/db_server.h"
#include "platform/xbase/server_guards.h"
#include "platform/xbase/transaction.h"

namespace {

QString Blanks(int n) { return QString(n, QLatin1Char(' ')); }

const QString kNotSaved = QStringLiteral(u"No se pudo guardar el programa semanal.");

}  // namespace

// Both numbers are padded on the left with blanks, so week 12 and day 3 give "   12 3", and week
// 12 alone gives "   12". The fixed widths let the week's part serve as the prefix of its day
// keys.
QString WeekDayKey(qint64 week, int day) {
    QString key = QStringLiteral("%1").arg(week, 5);
    if (day > 0) key += QStringLiteral("%1").arg(day, 2);
    return key;
}

xbase::FieldList WeekDayFields() {
    return {{QStringLiteral(u"Día"), 'N', 1, 0},
            {QStringLiteral("NumMenu"), 'N', 6, 0},
            {QStringLiteral("Menu"), 'C', 70, 0}};
}

grid::Rows BlankWeekDays() {
    grid::Rows rows;
    for (int i = 1; i <= kWeekDays; ++i) {
        rows.push_back({xbase::Value(i), xbase::Value(0), xbase::Value(Blanks(70))});
    }
    return rows;
}

QStringList MenuNames(xbase::DbServer& master) {
    QStringList names;
    (void)master.SetOrder(QStringLiteral("Nombre"));
    for (bool more = master.GoTop(); more && !master.Eof(); more = master.Skip()) {
        if (master.FieldGet(menu_master_field::kComida.position).number() != 0) continue;
        names << master.FieldGet(menu_master_field::kNombre.position).string().trimmed();
    }
    return names;
}

qint64 MenuNumberByName(xbase::DbServer& master, const QString& name) {
    const QString wanted = name.trimmed();
    // A blank name is answered before the table is touched; otherwise it would match a menu whose
    // stored name is blank.
    if (wanted.isEmpty()) return 0;
    (void)master.SetOrder(QStringLiteral("Nombre"));
    for (bool more = master.GoTop(); more && !master.Eof(); more = master.Skip()) {
        if (master.FieldGet(menu_master_field::kComida.position).number() != 0) continue;
        // The comparison is exact, capitals included, once both sides are trimmed.
        if (master.FieldGet(menu_master_field::kNombre.position).string().trimmed() == wanted) {
            return qint64(master.FieldGet(menu_master_field::kNumero.position).number());
        }
    }
    return 0;
}

grid::Rows WeekStore::LoadDays(qint64 week) {
    grid::Rows rows = BlankWeekDays();
    (void)m_days.SetOrder(QStringLiteral("NUMERO"));
    if (week == 0 || !m_days.Seek(xbase::Value(WeekDayKey(week)))) return rows;
    // The nth record met fills the nth row; the record's own day field isn't looked at. This fits
    // weeks written by Save, which stores a record for each of the seven days. Rows without a
    // record keep the template's 0 and blanks.
    for (size_t i = 0; i < rows.size() && !m_days.Eof() &&
                       qint64(m_days.FieldGet(day_menu_field::kSemana.position).number()) == week;
         ++i) {
        rows[i][1] = xbase::Value(m_days.FieldGet(day_menu_field::kMenu.position).number());
        rows[i][2] = m_days.FieldGet(day_menu_field::kNombre.position);
        if (!m_days.Skip()) break;
    }
    return rows;
}

QString WeekChangedMessage() {
    return QStringLiteral(u"La programación semanal fue modificada por otro usuario; vuelva a "
                          u"cargarla antes de guardar");
}

// Week 0, or a number not found, gives an empty name, with no error. The weeks table is left in
// number order, which is why Save sets the name order again afterwards.
StoredWeek WeekStore::Load(qint64 week) {
    StoredWeek stored;
    (void)m_weeks.SetOrder(QStringLiteral("NUMERO"));
    if (week != 0 && m_weeks.Seek(xbase::Value(week))) {
        stored.name = m_weeks.FieldGet(week_field::kNombre.position).string().trimmed();
    }
    stored.days = LoadDays(week);
    return stored;
}

SaveAnswer WeekStore::Save(qint64& week, const QString& name, const grid::Rows& days,
                           const StoredWeek& loaded) {
    // A name of blanks would list the week as a blank row.
    if (name.trimmed().isEmpty()) {
        return SaveAnswer::Refused(QStringLiteral(u"Debe indicar el nombre de la semana"));
    }
    // The week and its days go to the tables in one go, or not at all.
    xbase::Transaction tx;
    for (xbase::DbServer* t : {&m_weeks, &m_days}) {
        if (core::Status st = tx.Enlist(*t); !st.ok()) return TableLockAnswer(*t, st, kNotSaved);
    }
    // Both locks are held before the stored week is compared, so that no other user can save
    // between the comparison and the writing.
    std::optional<xbase::FileLock> weeksLock, daysLock;
    if (core::Status st = LockTableWithRetry(m_weeks, weeksLock); !st.ok()) {
        return TableLockAnswer(m_weeks, st, kNotSaved);
    }
    if (core::Status st = LockTableWithRetry(m_days, daysLock); !st.ok()) {
        return TableLockAnswer(m_days, st, kNotSaved);
    }
    auto listByName = [this] {
        (void)m_weeks.SetOrder(QStringLiteral("NOMBRE"));
        (void)m_weeks.GoTop();
    };
    // The comparison covers the name and every cell of the day rows, so a change to a single menu
    // is enough to refuse the save.
    if (week != 0 && Load(week) != loaded) {
        listByName();
        return SaveAnswer::Refused(WeekChangedMessage());
    }
    if (week == 0) {
        const core::Result<qint64> number =
            TryTakeCounterNumber(m_general ? m_general : GDBGENERAL.get(), Counter::kSemana);
        if (!number.ok()) return SaveAnswer::Told(number.status());
        week = number.value();
    }
    core::Status st = WriteWeek(week, name);
    for (int day = 1; st.ok() && day <= kWeekDays; ++day) {
        // Days beyond the rows given are written as empty: with five rows, days 6 and 7 get menu 0
        // and no name, which clears what they held before.
        const grid::Row empty{xbase::Value(day), xbase::Value(0), xbase::Value(QString())};
        st = WriteDay(week, day, size_t(day) <= days.size() ? days[size_t(day - 1)] : empty);
    }
    // The result of the writes passes through both releases, weeks first and then days, and the
    // transaction is committed only if it is still good.
    st = daysLock->Release(weeksLock->Release(st));
    if (st.ok()) st = tx.Commit();
    tx.Abandon();
    listByName();
    if (!st.ok()) {
        return SaveAnswer::Refused(
            QStringLiteral(u"No se pudo guardar el programa semanal.\n%1").arg(FaultText(st)));
    }
    return SaveAnswer::Saved();
}

core::Status WeekStore::WriteWeek(qint64 week, const QString& name) {
    core::Status st = m_weeks.SetOrder(QStringLiteral("NUMERO"));
    // An existing week is rewritten in place; only an appended record needs its number set.
    if (st.ok() && !m_weeks.Seek(xbase::Value(week))) {
        st = m_weeks.Append(false);
        if (st.ok()) st = m_weeks.FieldPut(week_field::kSemana.position, xbase::Value(week));
    }
    if (st.ok())
        st = m_weeks.FieldPut(week_field::kNombre.position,
                              xbase::Value(name.left(week_field::kNombre.width)));
    if (st.ok()) st = m_weeks.Commit();
    return st;
}

core::Status WeekStore::WriteDay(qint64 week, int day, const grid::Row& row) {
    core::Status st = m_days.SetOrder(QStringLiteral("NUMERO"));
    // The search is skipped when the order could not be set, since a miss on the wrong order would
    // append a second record for the same day.
    if (st.ok() && !m_days.Seek(xbase::Value(WeekDayKey(week, day)))) {
        st = m_days.Append(false);
        if (st.ok()) st = m_days.FieldPut(day_menu_field::kSemana.position, xbase::Value(week));
        if (st.ok()) st = m_days.FieldPut(day_menu_field::kDia.position, xbase::Value(day));
    }
    // Cells 1 and 2 are the menu's number and name. Cell 0, the day, is not read: the day comes
    // from the row's place, as Save passes it. A row too short counts as no menu.
    const xbase::Value menu = row.size() > 1 ? row[1] : xbase::Value(0);
    const xbase::Value name = row.size() > 2 ? row[2] : xbase::Value(QString());
    if (st.ok()) st = m_days.FieldPut(day_menu_field::kMenu.position, xbase::Value(menu.number()));
    if (st.ok())
        st = m_days.FieldPut(day_menu_field::kNombre.position, xbase::Value(name.string()));
    if (st.ok()) st = m_days.Commit();
    return st;
}
