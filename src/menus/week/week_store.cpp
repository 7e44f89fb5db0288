/*
 * Stores each week as one record in the weeks table and one record per day in the days table,
 * found by week number and by a week-and-day key. Loading lays the day records over a blank grid;
 * saving locks both tables, writes the week and then its days. The menu functions walk the master
 * table in name order, to offer names and to turn a picked one back into its number.
 */
#include "menus/week/week_store.h"

#include <QFileInfo>

#include "data/in_use_message.h"
#include "platform/notify/notifier.h"
#include "platform/xbase/db_server.h"
#include "platform/xbase/server_guards.h"

namespace {

QString Blanks(int n) { return QString(n, QLatin1Char(' ')); }

void TellInUse(const xbase::DbServer& server) {
    notify::CurrentNotifier().Message(TableInUseMessage(QFileInfo(server.FileName()).fileName()),
                                      QStringLiteral(u"Programación Semanal"),
                                      notify::Icon::kWarning);
}

}  // namespace

// The numbers are padded on the left so that keys compare as text in numeric order: week 12, day 3
// gives "   12 3". Without a day the key is just the week's five characters, which LoadDays seeks
// to reach the week's first record.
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
        // MenuNumberByName passes over the same records, so each name listed here can be found
        // there.
        if (master.FieldGet(u"Campo04").number() != 0) continue;
        names << master.FieldGet(u"Campo02").string().trimmed();
    }
    return names;
}

// Gives 0, the same number a blank day carries, for a blank or unknown name. The comparison heeds
// case, and of several equal names the first in the order wins.
qint64 MenuNumberByName(xbase::DbServer& master, const QString& name) {
    const QString wanted = name.trimmed();
    if (wanted.isEmpty()) return 0;
    (void)master.SetOrder(QStringLiteral("Nombre"));
    for (bool more = master.GoTop(); more && !master.Eof(); more = master.Skip()) {
        if (master.FieldGet(u"Campo04").number() != 0) continue;
        if (master.FieldGet(u"Campo02").string().trimmed() == wanted) {
            return qint64(master.FieldGet(u"Campo01").number());
        }
    }
    return 0;
}

grid::Rows WeekStore::LoadDays(qint64 week) {
    grid::Rows rows = BlankWeekDays();
    (void)m_days.SetOrder(QStringLiteral("NUMERO"));
    if (week == 0 || !m_days.Seek(xbase::Value(WeekDayKey(week)))) return rows;
    // Ends at the first record of another week; rows not reached keep their blank values.
    for (size_t i = 0; i < rows.size() && !m_days.Eof() &&
                       qint64(m_days.FieldGet(u"SEMANA").number()) == week;
         ++i) {
        rows[i][1] = xbase::Value(m_days.FieldGet(u"MENU").number());
        rows[i][2] = m_days.FieldGet(u"NOMBRE");
        if (!m_days.Skip()) break;
    }
    return rows;
}

// Both locks are taken before anything is written, so a table in use stops the save with nothing
// changed. The weeks lock is given back when the days table cannot be locked.
core::Status WeekStore::Save(qint64 week, const QString& name, const grid::Rows& days) {
    core::Status st = m_weeks.FLock();
    if (!st.ok()) {
        if (st.IsLocked()) TellInUse(m_weeks);
        return st;
    }
    st = m_days.FLock();
    if (!st.ok()) {
        (void)m_weeks.Unlock();
        if (st.IsLocked()) TellInUse(m_days);
        return st;
    }
    st = WriteWeek(week, name);
    // A day without a row in the grid is written with menu 0 and no name, which clears what an
    // earlier save left there. The first failed write ends the loop, and the locks are still
    // released below.
    for (int day = 1; st.ok() && day <= kWeekDays; ++day) {
        const grid::Row empty{xbase::Value(day), xbase::Value(0), xbase::Value(QString())};
        st = WriteDay(week, day, size_t(day) <= days.size() ? days[size_t(day - 1)] : empty);
    }
    (void)m_days.Unlock();
    (void)m_weeks.Unlock();
    (void)m_weeks.SetOrder(QStringLiteral("NOMBRE"));
    (void)m_weeks.GoTop();
    return st;
}

core::Status WeekStore::WriteWeek(qint64 week, const QString& name) {
    core::Status st = m_weeks.SetOrder(QStringLiteral("NUMERO"));
    // Only a number not yet stored gets a new record; a known week is overwritten in place.
    if (st.ok() && !m_weeks.Seek(xbase::Value(week))) {
        st = m_weeks.Append(false);
        if (st.ok()) st = m_weeks.FieldPut(u"SEMANA", xbase::Value(week));
    }
    if (st.ok()) st = m_weeks.FieldPut(u"NOMBRE", xbase::Value(name.left(60)));
    if (st.ok()) st = m_weeks.Commit();
    return st;
}

core::Status WeekStore::WriteDay(qint64 week, int day, const grid::Row& row) {
    core::Status st = m_days.SetOrder(QStringLiteral("NUMERO"));
    if (st.ok() && !m_days.Seek(xbase::Value(WeekDayKey(week, day)))) {
        st = m_days.Append(false);
        if (st.ok()) st = m_days.FieldPut(u"SEMANA", xbase::Value(week));
        if (st.ok()) st = m_days.FieldPut(u"DIA", xbase::Value(day));
    }
    // A row too short to hold a menu or a name counts as having none.
    const xbase::Value menu = row.size() > 1 ? row[1] : xbase::Value(0);
    const xbase::Value name = row.size() > 2 ? row[2] : xbase::Value(QString());
    if (st.ok()) st = m_days.FieldPut(u"MENU", xbase::Value(menu.number()));
    if (st.ok()) st = m_days.FieldPut(u"NOMBRE", xbase::Value(name.string()));
    if (st.ok()) st = m_days.Commit();
    return st;
}
