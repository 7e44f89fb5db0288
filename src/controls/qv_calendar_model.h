#pragma once

#include <optional>

#include <QColor>
#include <QDate>
#include <QList>
#include <QMetaType>
#include <QSize>
#include <QString>
#include <QStringList>

#include "controls/wmdaterange.h"

// One holiday of a calendar: its date, the tooltip text, and its colour as three numbers
// separated by commas ("255,200,0"; empty for the default grey).
struct QvHoliday {
    QDate date;
    QString text;
    QString colour;
};
Q_DECLARE_METATYPE(QvHoliday)

// Where things are in a month calendar of a given size: the title band (25 pixels) above a
// grid of 7 columns and 7 rows (the weekday row, then six weeks).
struct QvCalendarGeometry {
    explicit QvCalendarGeometry(QSize size);

    static constexpr int kTitleHeight = 25;
    int width = 0;
    int height = 0;
    int gridLeft = 0;
    int gridTop = kTitleHeight;
    int gridWidth = 0;   // width rounded down to a multiple of 7
    int gridHeight = 0;  // height below the title rounded down to a multiple of 6
    int gridRight() const { return gridLeft + gridWidth; }
    int gridBottom() const { return gridTop + gridHeight; }
    int columnWidth() const { return gridWidth / 7; }
    int rowHeight() const { return gridHeight / 7; }
    // Row 0 is the weekday row; rows 1 to 6 the weeks; columns 1 to 7.
    int cellLeft(int column) const { return gridLeft + (column - 1) * columnWidth(); }
    int cellTop(int row) const { return gridTop + row * rowHeight(); }
    // The cell under (x, y) in the week rows; false above them or beside the grid.
    bool HitCell(int x, int y, int* row, int* column) const;
};

// The state of a month calendar (QVCALENDAR) apart from its widget: the current date (the
// month on display is always its month), the range of dates that can be reached, the
// holidays and the first day of the week. Each change says how much of the control must be
// drawn again.
class QvCalendarModel {
public:
    enum class Repaint { kNone, kTwoDays, kFull };

    // Starts on `today` with the week starting on `localeFirstDay` (1 Sunday .. 7 Saturday).
    QvCalendarModel(QDate today, int localeFirstDay);

    const QDate& current() const { return m_current; }
    int shownYear() const { return m_current.year(); }
    int shownMonth() const { return m_current.month(); }

    // CURRENTDATE: no range check; an empty or invalid date changes nothing.
    Repaint SetCurrent(const QDate& d);
    // DATERANGE: a current date outside the new range moves to its maximum (or, when the
    // range has no maximum, its minimum); std::nullopt removes the range.
    Repaint SetRange(const std::optional<WMDATERANGE>& range);
    const std::optional<WMDATERANGE>& range() const { return m_range; }
    bool Outside(const QDate& d) const { return m_range && m_range->Outside(d); }

    // FIRSTDAYOFTHEWEEK: 1 Sunday to 7 Saturday; any other value means the locale's day.
    void SetFirstDay(int day) { m_firstDay = day; }
    int firstDay() const;

    void SetHolidays(QList<QvHoliday> holidays) { m_holidays = std::move(holidays); }
    const QList<QvHoliday>& holidays() const { return m_holidays; }
    // Position (from 1) of the first holiday on `d`; 0 when there is none.
    int HolidayIndex(const QDate& d) const;
    // The colour of holiday `index` (from 1): its three numbers, else grey 160.
    QColor HolidayColour(int index) const;

    Repaint MoveDays(int n);
    Repaint MoveMonths(int n);
    Repaint MoveYears(int n);
    Repaint MoveFirstOfMonth();
    Repaint MoveLastOfMonth();
    // The calendar's keys: arrows, Page Up/Down, Home and End (Qt key codes).
    Repaint Key(int qtKey);

    // Column (1 to 7) of `d` for the first day of the week.
    int Column(const QDate& d) const;
    // The date a cell of the month on display stands for (a neighbouring month's outside it).
    QDate CellDate(int row, int column) const;
    int CurrentRow() const;
    int CurrentColumn() const { return Column(m_current); }

    // 1 Sunday .. 7 Saturday.
    static int WeekDay(const QDate& d) { return d.dayOfWeek() % 7 + 1; }
    static bool IsLeapYear(int year);
    static QDate FirstDayOfMonth(const QDate& d) { return d.addDays(1 - d.day()); }
    static QDate LastDayOfMonth(const QDate& d);
    // The colour text split at commas, parts trimmed ("1,,2" gives "1", "", "2").
    static QStringList ColourParts(const QString& text);
    // The first day of the week of the user's locale, 1 Sunday .. 7 Saturday.
    static int LocaleFirstDay();

private:
    // Moves to `d` unless it is outside the range; two days when it stays in the month.
    Repaint moveTo(const QDate& d, bool checkRange = true);

    QDate m_current;
    std::optional<WMDATERANGE> m_range;
    int m_firstDay;
    int m_localeFirstDay;
    QList<QvHoliday> m_holidays;
};
