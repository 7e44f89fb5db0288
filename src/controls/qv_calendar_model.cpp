/*
 * Does the date arithmetic of a month calendar and reports how much must be redrawn after each
 * change. Day moves and jumps to the month's ends pass through moveTo, while month and year moves
 * set the date themselves because they ask for a full redraw. Moves respect the date range, but
 * SetCurrent does not, so its callers must check where that matters. Column, CellDate and
 * CurrentRow share one grid, with rows and columns counted from 1.
 */
#include "controls/qv_calendar_model.h"

#include <QRegularExpression>

#include "platform/xbase/user_locale.h"

// gridLeft and gridTop are declared before the grid sizes, so their defaults are already set when
// used here. A width of 150 gives 150 / 7 * 7 = 147; a control smaller than its title gets height
// 0, not a negative one.
QvCalendarGeometry::QvCalendarGeometry(QSize size)
    : width(size.width()),
      height(size.height()),
      gridWidth(qMax(0, (size.width() - gridLeft) / 7 * 7)),
      gridHeight(qMax(0, (size.height() - gridTop) / 6 * 6)) {}

// Row and column are written even when the result is false, except when the cells have no size;
// callers therefore start them at 0.
bool QvCalendarGeometry::HitCell(int x, int y, int* row, int* column) const {
    if (rowHeight() <= 0 || columnWidth() <= 0) return false;
    *row = (y - kTitleHeight) / rowHeight();
    *column = x / columnWidth() + 1;
    // Beside or below the grid there is no day, although the division gives a cell number.
    return y > kTitleHeight + rowHeight() && *row > 0 && *row <= 6 && *column > 0 &&
           *column <= 7;
}

QvCalendarModel::QvCalendarModel(QDate today, int localeFirstDay)
    : m_current(today), m_firstDay(localeFirstDay), m_localeFirstDay(localeFirstDay) {}

// Monday, 0, becomes (0 + 1) % 7 + 1 = 2, and Sunday, 6, becomes 1.
int QvCalendarModel::LocaleFirstDay() {
    // The locale counts 0 Monday .. 6 Sunday.
    return (xbase::CurrentLocale().firstDayOfWeek + 1) % 7 + 1;
}

// The stored value is checked on reading, so SetFirstDay may hold any number. If the locale's day
// is unusable too, the week starts on Monday (2).
int QvCalendarModel::firstDay() const {
    if (m_firstDay >= 1 && m_firstDay <= 7) return m_firstDay;
    return m_localeFirstDay >= 1 && m_localeFirstDay <= 7 ? m_localeFirstDay : 2;
}

bool QvCalendarModel::IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

QDate QvCalendarModel::LastDayOfMonth(const QDate& d) {
    return FirstDayOfMonth(d).addMonths(1).addDays(-1);
}

// With Monday first (2), a Sunday gives 1 - 1 = 0, which wraps to column 7.
int QvCalendarModel::Column(const QDate& d) const {
    int column = WeekDay(d) - (firstDay() - 1);
    if (column < 1) column += 7;
    return column;
}

// If the 1st is in column 4, row 1 column 1 is three days before it, and row 2 column 1 is the
// 5th.
QDate QvCalendarModel::CellDate(int row, int column) const {
    const QDate first = FirstDayOfMonth(m_current);
    return first.addDays(7 * (row - 1) + (column - Column(first)));
}

// With the 1st in column 4, the 15th gives (15 + 4 - 2) / 7 + 1 = row 3.
int QvCalendarModel::CurrentRow() const {
    return (m_current.day() + Column(FirstDayOfMonth(m_current)) - 2) / 7 + 1;
}

int QvCalendarModel::HolidayIndex(const QDate& d) const {
    // Invalid dates compare equal, so without this test one could match a holiday that has no
    // valid date.
    if (!d.isValid()) return 0;
    for (int i = 0; i < m_holidays.size(); ++i) {
        if (m_holidays[i].date == d) return i + 1;
    }
    return 0;
}

QStringList QvCalendarModel::ColourParts(const QString& text) {
    QStringList parts;
    if (text.isEmpty()) return parts;
    QString rest = text;
    qsizetype comma;
    while ((comma = rest.indexOf(u',')) >= 0) {
        parts.append(rest.left(comma).trimmed());
        rest = rest.mid(comma + 1);
    }
    // An empty rest is not added, so "1,2,3," still has three parts, while "1,2," has two and gets
    // the default grey.
    if (!rest.isEmpty()) parts.append(rest.trimmed());
    return parts;
}

QColor QvCalendarModel::HolidayColour(int index) const {
    const QColor grey(160, 160, 160);
    if (index < 1 || index > m_holidays.size()) return grey;
    const QStringList parts = ColourParts(m_holidays[index - 1].colour);
    if (parts.size() != 3) return grey;
    int rgb[3];
    for (int i = 0; i < 3; ++i) {
        // The leading number of the part; text without one reads 0. Numbers beyond a colour
        // channel are held to 0..255.
        static const QRegularExpression kLeading(QStringLiteral("^\\s*(-?\\d+)"));
        const QRegularExpressionMatch m = kLeading.match(parts[i]);
        // Cutting the number to six characters keeps toInt from overflowing before the clamp.
        // "300,-5,x" becomes 255, 0, 0.
        rgb[i] = m.hasMatch() ? qBound(0, m.captured(1).left(6).toInt(), 255) : 0;
    }
    return QColor(rgb[0], rgb[1], rgb[2]);
}

QvCalendarModel::Repaint QvCalendarModel::moveTo(const QDate& d, bool checkRange) {
    if (!d.isValid()) return Repaint::kNone;
    if (checkRange && Outside(d)) return Repaint::kNone;
    // The months must be compared before m_current is overwritten.
    const bool sameMonth = d.year() == m_current.year() && d.month() == m_current.month();
    m_current = d;
    return sameMonth ? Repaint::kTwoDays : Repaint::kFull;
}

QvCalendarModel::Repaint QvCalendarModel::SetCurrent(const QDate& d) {
    if (!d.isValid() || d == m_current) return Repaint::kNone;
    return moveTo(d, false);
}

QvCalendarModel::Repaint QvCalendarModel::SetRange(const std::optional<WMDATERANGE>& range) {
    m_range = range;
    if (!m_range || !m_range->Outside(m_current)) return Repaint::kNone;
    // A current date before the range jumps to its last date, as one after it does.
    return SetCurrent(m_range->MAX.isValid() ? m_range->MAX : m_range->MIN);
}

QvCalendarModel::Repaint QvCalendarModel::MoveDays(int n) {
    return moveTo(m_current.addDays(n));
}

QvCalendarModel::Repaint QvCalendarModel::MoveMonths(int n) {
    const int y = m_current.year();
    const int m = m_current.month();
    const int t = m_current.day();
    QDate d;
    // Leaving the year leads to the neighbouring December or January whatever the size of n, so n
    // should cross the year's end by a single month. Both months have 31 days, so the day needs no
    // limit.
    if (m + n < 1) {
        d = QDate(y - 1, 12, t);
    } else if (m + n > 12) {
        d = QDate(y + 1, 1, t);
    } else {
        const QDate first(y, m + n, 1);
        // The day is held to the length of the target month: 31 March moved back by one becomes 28
        // or 29 February.
        d = QDate(y, m + n, qMin(t, first.daysInMonth()));
    }
    if (!d.isValid() || Outside(d)) return Repaint::kNone;
    // A move by months draws the whole month, even a move by none (a menu pick of the month
    // on display).
    m_current = d;
    return Repaint::kFull;
}

QvCalendarModel::Repaint QvCalendarModel::MoveYears(int n) {
    const int y = m_current.year() + n;
    // A year the date type cannot hold is dropped like a date outside the range.
    if (y < 1 || y > 9999) return Repaint::kNone;
    const int m = m_current.month();
    int t = m_current.day();
    // 29 February 2024 moved by one year becomes 28 February 2025, since the 29th would be an
    // invalid date.
    if (!IsLeapYear(y) && m == 2 && t == 29) t = 28;
    const QDate d(y, m, t);
    if (!d.isValid() || Outside(d)) return Repaint::kNone;
    m_current = d;
    return Repaint::kFull;
}

QvCalendarModel::Repaint QvCalendarModel::MoveFirstOfMonth() {
    QDate d = FirstDayOfMonth(m_current);
    // When the range begins after the 1st, Home stops at the range's first date; End does the same
    // with its last.
    if (Outside(d)) d = m_range->MIN;
    return moveTo(d, false);
}

QvCalendarModel::Repaint QvCalendarModel::MoveLastOfMonth() {
    QDate d = LastDayOfMonth(m_current);
    if (Outside(d)) d = m_range->MAX;
    return moveTo(d, false);
}

QvCalendarModel::Repaint QvCalendarModel::Key(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Left: return MoveDays(-1);
        case Qt::Key_Right: return MoveDays(1);
        case Qt::Key_Up: return MoveDays(-7);
        case Qt::Key_Down: return MoveDays(7);
        case Qt::Key_PageUp: return MoveMonths(-1);
        case Qt::Key_PageDown: return MoveMonths(1);
        case Qt::Key_Home: return MoveFirstOfMonth();
        case Qt::Key_End: return MoveLastOfMonth();
        default: return Repaint::kNone;
    }
}
