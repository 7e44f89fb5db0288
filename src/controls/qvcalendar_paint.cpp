// Painting of the month calendar: the title band, grid lines, weekday row, days, arrows and
// the highlighted current day. Colours come from the palette (button face, window text,
// highlight for the active caption) except the fixed ones of the calendar's own look.
#include <QPaintEvent>
#include <QPainter>

#include "controls/owner_method.h"
#include "controls/qv_year_spinner.h"
#include "controls/qvcalendar.h"
#include "controls/qvcalendarsle.h"

namespace {

// Draws the calendar back to front with one painter: background, frame and grid, then title,
// weekday names, day numbers and arrows, and last the highlighted day. Grid positions come from
// m_geometry and dates from m_model. The steps share the painter's pen, font and brush, so each
// sets what it needs. Two steps do more than draw: drawTitle stores the rectangles of the month
// and the year, and drawHighlight can call the owner's ONDAYMOVE.
const QColor kGrey(128, 128, 128);
const QColor kRed(255, 0, 0);
const QColor kOutsideRange(192, 192, 192);
constexpr int kTextFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;

QString DayText(int day) { return QStringLiteral("%1").arg(day, 2); }

}  // namespace

QFont QVCALENDAR::boldFont() const {
    QFont bold(QStringLiteral("Times New Roman"));
    bold.setPointSize(10);
    bold.setWeight(QFont::Bold);
    return bold;
}

void QVCALENDAR::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const bool full = event->region().contains(rect());
    if (full && m_onMonthYearMove) notify("ONMONTHYEARMOVE", m_model.current());
    p.fillRect(rect(), palette().color(QPalette::Button));
    drawBox(p);
    drawOutline(p);
    drawTitle(p);
    drawWeekdays(p);
    drawDays(p);
    drawArrows(p);
    // Has to stay last: its fill covers the number drawDays put in the same cell, and a later
    // drawDays would write over it.
    drawHighlight(p);
}

void QVCALENDAR::drawBox(QPainter& p) const {
    const int right = m_geometry.gridRight();
    const int bottom = m_geometry.gridTop - 1;
    p.setPen(Qt::white);
    p.drawLine(0, bottom, 0, 0);
    p.drawLine(0, 0, right, 0);
    p.setPen(kGrey);
    p.drawLine(right, 0, right, bottom);
    p.drawLine(right, bottom, 0, bottom);
}

void QVCALENDAR::drawOutline(QPainter& p) const {
    const QvCalendarGeometry& g = m_geometry;
    // The weekday row and six weeks make seven rows, with six lines between them. Grey one pixel
    // beyond white makes each line look engraved.
    for (int i = 1; i <= 6; ++i) {
        const int y = g.gridTop + i * g.rowHeight();
        p.setPen(Qt::white);
        p.drawLine(g.gridLeft, y, g.gridRight(), y);
        p.setPen(kGrey);
        p.drawLine(g.gridLeft, y + 1, g.gridRight(), y + 1);
    }
    for (int i = 1; i <= 6; ++i) {
        const int x = g.gridLeft + i * g.columnWidth();
        p.setPen(Qt::white);
        p.drawLine(x, g.gridTop, x, g.gridBottom());
        p.setPen(kGrey);
        p.drawLine(x + 1, g.gridTop, x + 1, g.gridBottom());
    }
}

void QVCALENDAR::drawTitle(QPainter& p) {
    const QDate first = QvCalendarModel::FirstDayOfMonth(m_model.current());
    const QString month = MonthName(first.month());
    const QString year = QStringLiteral("%1").arg(first.year(), 4);
    const QString title = month + u' ' + year;
    p.setFont(font());
    const QFontMetrics fm(font());
    const int width = fm.horizontalAdvance(title);
    const int height = fm.height();
    const int x = this->width() / 2 - width / 2;
    // Centres the text in the 23-pixel band: a font 16 pixels high starts at 11 - 8 = 3.
    const int y = 11 - height / 2;
    p.fillRect(QRect(0, 0, this->width(), 23), palette().color(QPalette::Button));
    p.setPen(palette().color(QPalette::WindowText));
    p.setClipRect(QRect(0, 0, this->width(), QvCalendarGeometry::kTitleHeight - 2));
    p.drawText(QRect(x, y, width + 1, height), Qt::AlignLeft | Qt::AlignTop, title);
    // Without this the later steps would stay clipped to the title band and the grid would get no
    // text.
    p.setClipping(false);
    // Measured with the space after the month, so the month's rectangle reaches to where the year
    // starts. Both rectangles are built from inclusive corner points and so share the pixel column
    // at monthRight.
    const int monthRight = x + fm.horizontalAdvance(month + u' ');
    MONTHTEXTRECT = QRect(QPoint(x, y), QPoint(monthRight, 23));
    YEARTEXTRECT = QRect(QPoint(monthRight, y), QPoint(monthRight + fm.horizontalAdvance(year), 23));
}

void QVCALENDAR::drawWeekdays(QPainter& p) const {
    const QvCalendarGeometry& g = m_geometry;
    const QStringList names = WeekdayNames();
    p.setFont(font());
    for (int i = 0; i < 7; ++i) {
        // Saturday and Sunday in red, wherever the week starts.
        const int weekDay = (m_model.firstDay() - 1 + i) % 7 + 1;
        // Days count from 1 for Sunday to 7 for Saturday. With Monday first (firstDay 2), i = 5
        // gives (1 + 5) % 7 + 1 = 7 and i = 6 gives 1.
        p.setPen(weekDay == 1 || weekDay == 7 ? kRed : QColor(Qt::black));
        const QRect r(g.cellLeft(i + 1), g.gridTop + 1, g.columnWidth(), g.rowHeight());
        p.drawText(r, kTextFlags, names[i]);
    }
}

void QVCALENDAR::drawDays(QPainter& p) const {
    const QvCalendarGeometry& g = m_geometry;
    const QDate first = QvCalendarModel::FirstDayOfMonth(m_model.current());
    const int days = first.daysInMonth();
    // Just the first day's column is looked up; the rest follow by counting. With the 1st in
    // column 7, a 31-day month has the 2nd in column 1 of row 2 and the 30th and 31st in row 6,
    // the grid's last.
    int column = m_model.Column(first);
    int row = 1;
    for (int n = 1; n <= days; ++n) {
        const QDate d = first.addDays(n - 1);
        const QRect text(g.cellLeft(column), g.cellTop(row) + 2, g.columnWidth(), g.rowHeight());
        const int holiday = m_model.HolidayIndex(d);
        // Tested before the range, so a holiday outside it still gets its colour, red pen and bold
        // font.
        if (holiday > 0) {
            p.fillRect(QRect(QPoint(text.left() + 3, text.top()),
                             QPoint(text.right(), text.bottom() - 2)),
                       m_model.HolidayColour(holiday));
            p.setPen(kRed);
            p.setFont(boldFont());
        } else {
            p.setPen(m_model.Outside(d) ? kOutsideRange : QColor(Qt::black));
            p.setFont(font());
        }
        p.drawText(text, kTextFlags, DayText(n));
        if (++column > 7) {
            column = 1;
            ++row;
        }
    }
}

void QVCALENDAR::drawArrows(QPainter& p) const {
    const int right = m_geometry.gridRight();
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    const QPoint left[] = {{10, 13}, {14, 9}, {14, 17}};
    const QPoint rightArrow[] = {{right - 10, 13}, {right - 14, 9}, {right - 14, 17}};
    p.drawPolygon(left, 3, Qt::WindingFill);
    p.drawPolygon(rightArrow, 3, Qt::WindingFill);
    p.setBrush(Qt::NoBrush);
}

void QVCALENDAR::drawHighlight(QPainter& p) {
    if (m_onDayMove) notify("ONDAYMOVE", m_model.current());
    const QvCalendarGeometry& g = m_geometry;
    // The model's row and column have to match the cell drawDays reached by counting, or the plain
    // number would stay visible beside the highlighted one.
    const int row = m_model.CurrentRow();
    const int column = m_model.CurrentColumn();
    const QRect cell(g.cellLeft(column), g.cellTop(row), g.columnWidth(), g.rowHeight());
    p.fillRect(cell.adjusted(1, 1, -1, -1), palette().color(QPalette::Highlight));
    p.setFont(font());
    p.setPen(m_model.HolidayIndex(m_model.current()) > 0
                 ? kRed
                 : palette().color(QPalette::HighlightedText));
    const QRect text(cell.left(), cell.top() + 2, g.columnWidth(), g.rowHeight());
    p.drawText(text, kTextFlags, DayText(m_model.current().day()));
}
