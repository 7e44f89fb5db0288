#pragma once

#include <QString>
#include <QStringList>

#include "data/save_answer.h"
#include "menus/purchase_lists/purchase_list.h"
#include "platform/core/status.h"
#include "platform/rows/row_source.h"
#include "platform/xbase/fieldspec.h"

namespace xbase {
class DbServer;
}

// A weekly programme's storage: "TlSemana.DBF" (number and name of each week) and
// "TlSAMSemana.dbf" (its seven day records), plus the menu names the day grid offers from
// "MenuMaster.DBF". Widget-free; the weekly window binds the day rows to its grid.

inline constexpr int kWeekDays = 7;

// The day grid's fields: "Día" N1, "NumMenu" N6, "Menu" C70.
xbase::FieldList WeekDayFields();
namespace week_day_field {
inline constexpr int kDia = 1;      // the day, 1 to 7
inline constexpr int kNumMenu = 2;  // the menu's number
inline constexpr int kMenu = 3;     // the menu's name
}  // namespace week_day_field
// Seven rows {day i, 0, 70 blanks}, i = 1 to 7.
grid::Rows BlankWeekDays();

// The names of all menus (their total records, meal 0) in name order.
QStringList MenuNames(xbase::DbServer& master);
// The number of the first menu in name order whose trimmed name is exactly the trimmed
// `name`; 0 when none is (a part of a name picks nothing).
qint64 MenuNumberByName(xbase::DbServer& master, const QString& name);

// A stored week as a window loaded it: its name as stored and its day rows.
struct StoredWeek {
    QString name;
    grid::Rows days;
    bool operator==(const StoredWeek&) const = default;
};

// The refusal of a save over another user's save of the same week.
QString WeekChangedMessage();

class WeekStore {
public:
    // `general` numbers a new week (GDBGENERAL when null).
    WeekStore(xbase::DbServer& weeks, xbase::DbServer& days, xbase::DbServer* general = nullptr)
        : m_weeks(weeks), m_days(days), m_general(general) {}

    // The week's day rows: the blank template filled with its day records in day order.
    grid::Rows LoadDays(qint64 week);
    // The week's name (trailing blanks removed) and day rows as stored now.
    StoredWeek Load(qint64 week);
    // A name that is empty or blank is refused with "Debe indicar el nombre de la semana" and
    // nothing is written.
    // Writes the week record (name cut to 60) and its seven day records under locks of both
    // tables taken by the lock rule; the list order goes back to "NOMBRE". A table another
    // user holds is the in-use answer and nothing is written. A saved week (`week` not 0)
    // that no longer reads as `loaded` (another user saved it meanwhile) is refused with
    // WeekChangedMessage and nothing is written. A new week (`week` 0) takes its number only
    // now, after the locks (the counter's message when it cannot), and `week` gets it. Tells
    // nobody: the window shows the answer.
    SaveAnswer Save(qint64& week, const QString& name, const grid::Rows& days,
                    const StoredWeek& loaded);

private:
    core::Status WriteWeek(qint64 week, const QString& name);
    core::Status WriteDay(qint64 week, int day, const grid::Row& row);

    xbase::DbServer& m_weeks;
    xbase::DbServer& m_days;
    xbase::DbServer* m_general;
};

// Key of a day record: Str(week, 5) + Str(day, 2); day 0 gives the week's prefix Str(week, 5).
QString WeekDayKey(qint64 week, int day = 0);
