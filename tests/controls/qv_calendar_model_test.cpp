/*
 * Checks the calendar's date logic without a window: moves by key, day and year, the date range,
 * the grid of weeks, holidays and their colours, the layout computed from a size, and the reading
 * of range limits. A model is built from a start date, one call changes it, and the test compares
 * the new current date and often the Repaint value the call returned, which says how much of the
 * picture has gone stale. Where several steps share one model, each starts from the date the step
 * before it left, so their order is part of the expectation.
 */
#include <gtest/gtest.h>

#include "controls/qv_calendar_model.h"
#include "platform/xbase/runtime_settings.h"
#include "qt_print.h"

namespace {

using Repaint = QvCalendarModel::Repaint;

QDate D(int y, int m, int d) { return QDate(y, m, d); }

TEST(QvCalendarModel, KeysMoveTheCurrentDate) {
    struct Case {
        const char* name;
        QDate start;
        int key;
        QDate expected;
        Repaint repaint;
    };
    // A page move keeps the day number and cuts it to the length of the target month: 31 January
    // gives 28 February in 2025 and 29 February in 2024. Repaint follows from the two dates:
    // kTwoDays when both lie in one month, kFull when the month changes, kNone when the key moves
    // nothing. So Left on 1 March is kFull although it moves one day.
    const Case cases[] = {
        {"31 Jan page down", D(2025, 1, 31), Qt::Key_PageDown, D(2025, 2, 28), Repaint::kFull},
        {"31 Jan page down, leap", D(2024, 1, 31), Qt::Key_PageDown, D(2024, 2, 29),
         Repaint::kFull},
        {"31 Mar page up", D(2025, 3, 31), Qt::Key_PageUp, D(2025, 2, 28), Repaint::kFull},
        {"31 Mar page up, leap", D(2024, 3, 31), Qt::Key_PageUp, D(2024, 2, 29), Repaint::kFull},
        {"31 May page down", D(2025, 5, 31), Qt::Key_PageDown, D(2025, 6, 30), Repaint::kFull},
        {"January page up", D(2025, 1, 15), Qt::Key_PageUp, D(2024, 12, 15), Repaint::kFull},
        {"31 January page up", D(2025, 1, 31), Qt::Key_PageUp, D(2024, 12, 31), Repaint::kFull},
        {"December page down", D(2025, 12, 31), Qt::Key_PageDown, D(2026, 1, 31),
         Repaint::kFull},
        {"left on the 1st", D(2025, 3, 1), Qt::Key_Left, D(2025, 2, 28), Repaint::kFull},
        {"up on the 3rd", D(2025, 3, 3), Qt::Key_Up, D(2025, 2, 24), Repaint::kFull},
        {"right inside", D(2025, 3, 3), Qt::Key_Right, D(2025, 3, 4), Repaint::kTwoDays},
        {"down inside", D(2025, 3, 3), Qt::Key_Down, D(2025, 3, 10), Repaint::kTwoDays},
        {"home", D(2025, 3, 13), Qt::Key_Home, D(2025, 3, 1), Repaint::kTwoDays},
        {"end", D(2025, 2, 13), Qt::Key_End, D(2025, 2, 28), Repaint::kTwoDays},
        {"other key", D(2025, 2, 13), Qt::Key_A, D(2025, 2, 13), Repaint::kNone},
    };
    for (const Case& c : cases) {
        // A fresh model for each case, so that no case starts from the date another one left.
        QvCalendarModel model(c.start, 2);
        EXPECT_EQ(model.Key(c.key), c.repaint) << c.name;
        EXPECT_EQ(model.current(), c.expected) << c.name;
        EXPECT_EQ(model.shownMonth(), c.expected.month()) << c.name;
    }
}

TEST(QvCalendarModel, YearsKeepTheLeapDayOnlyInLeapYears) {
    QvCalendarModel model(D(2024, 2, 29), 2);
    // One year on from 29 February 2024 has no such day, so the date falls back to the 28th. Four
    // years on is a leap year again and keeps the 29th.
    EXPECT_EQ(model.MoveYears(1), Repaint::kFull);
    EXPECT_EQ(model.current(), D(2025, 2, 28));
    QvCalendarModel leap(D(2024, 2, 29), 2);
    leap.MoveYears(4);
    EXPECT_EQ(leap.current(), D(2028, 2, 29));
    // A year the date type cannot hold is dropped, never an empty current date.
    leap.MoveYears(-2028);
    // 2028 - 2028 is year 0, which QDate does not have. The move is dropped whole and the date
    // from the step before stays.
    EXPECT_EQ(leap.current(), D(2028, 2, 29));
    leap.MoveYears(100000);
    EXPECT_EQ(leap.current(), D(2028, 2, 29));
    // The century rule: 2000 divides by 400 and is a leap year, 1900 divides by 100 but not by 400
    // and is not.
    EXPECT_TRUE(QvCalendarModel::IsLeapYear(2000));
    EXPECT_FALSE(QvCalendarModel::IsLeapYear(1900));
}

TEST(QvCalendarModel, RangeLimitsTheMoves) {
    QvCalendarModel model(D(2025, 3, 12), 2);
    model.SetRange(WMDATERANGE(D(2025, 3, 10), D(2025, 3, 20)));
    struct Step {
        int key;
        QDate expected;
    };
    // Home and End stop at the limit, the other keys are refused when their target lies outside.
    // From the 12th, Home aims at the 1st and gets the 10th, End aims at the 31st and gets the
    // 20th. Page Down and Page Up would reach April and February, so the 20th stays; Up gives the
    // 13th, Down the 20th again, and the last two keys would pass the maximum.
    const Step steps[] = {
        {Qt::Key_Home, D(2025, 3, 10)},  {Qt::Key_End, D(2025, 3, 20)},
        {Qt::Key_PageDown, D(2025, 3, 20)}, {Qt::Key_PageUp, D(2025, 3, 20)},
        {Qt::Key_Up, D(2025, 3, 13)},     {Qt::Key_Down, D(2025, 3, 20)},
        {Qt::Key_Down, D(2025, 3, 20)},   {Qt::Key_Right, D(2025, 3, 20)},
    };
    for (const Step& s : steps) {
        model.Key(s.key);
        EXPECT_EQ(model.current(), s.expected) << s.key;
    }
    // Two Downs near the end of the range: from the 12th, one to the 19th, the second refused.
    QvCalendarModel twelve(D(2025, 3, 12), 2);
    twelve.SetRange(WMDATERANGE(D(2025, 3, 10), D(2025, 3, 20)));
    twelve.Key(Qt::Key_Down);
    EXPECT_EQ(twelve.current(), D(2025, 3, 19));
    EXPECT_EQ(twelve.Key(Qt::Key_Down), Repaint::kNone);
    EXPECT_EQ(twelve.current(), D(2025, 3, 19));
    // 19 March 2026 lies past the maximum, so the year move is refused like a key and asks for no
    // painting.
    EXPECT_EQ(twelve.MoveYears(1), Repaint::kNone);
}

TEST(QvCalendarModel, WritingTheRangePullsTheDateIn) {
    QvCalendarModel before(D(2025, 3, 2), 2);
    // With both limits set, a date before the minimum goes to the maximum, not to the nearer
    // limit: 2 March becomes 20 March. The month stays the same, so two days are repainted; the 2
    // May case below changes the month and needs a full repaint.
    EXPECT_EQ(before.SetRange(WMDATERANGE(D(2025, 3, 10), D(2025, 3, 20))), Repaint::kTwoDays);
    EXPECT_EQ(before.current(), D(2025, 3, 20));

    QvCalendarModel after(D(2025, 5, 2), 2);
    EXPECT_EQ(after.SetRange(WMDATERANGE(D(2025, 3, 10), D(2025, 3, 20))), Repaint::kFull);
    EXPECT_EQ(after.current(), D(2025, 3, 20));

    // An empty side is open: no move is refused on it, and the empty date never becomes the
    // current date.
    QvCalendarModel open(D(2025, 3, 2), 2);
    open.SetRange(WMDATERANGE(D(2025, 3, 10), xbase::Value()));
    // With no maximum to go to, the date is pulled to the minimum instead.
    EXPECT_EQ(open.current(), D(2025, 3, 10));
    open.MoveYears(50);
    EXPECT_EQ(open.current(), D(2075, 3, 10));
    // 21900 days back from 10 March 2075 is 25 March 2015, before the minimum of 2025, so the move
    // is refused.
    open.MoveDays(-365 * 60);
    EXPECT_EQ(open.current(), D(2075, 3, 10));
    QvCalendarModel noMin(D(2025, 3, 2), 2);
    noMin.SetRange(WMDATERANGE(xbase::Value(), D(2025, 3, 20)));
    noMin.MoveYears(-100);
    EXPECT_EQ(noMin.current(), D(1925, 3, 2));

    // Taking the range away leaves the current date alone, so there is nothing to repaint.
    EXPECT_EQ(open.SetRange(std::nullopt), Repaint::kNone);
    EXPECT_EQ(open.current(), D(2075, 3, 10));
}

TEST(QvCalendarModel, WritingTheCurrentDateRepaintsWhatChanged) {
    QvCalendarModel model(D(2025, 6, 10), 2);
    EXPECT_EQ(model.SetCurrent(D(2025, 6, 10)), Repaint::kNone);
    EXPECT_EQ(model.SetCurrent(D(2025, 6, 20)), Repaint::kTwoDays);
    EXPECT_EQ(model.SetCurrent(D(2025, 7, 1)), Repaint::kFull);
    EXPECT_EQ(model.SetCurrent(D(2025, 6, 20)), Repaint::kFull);
    // An invalid date is ignored, so the current date stays valid.
    EXPECT_EQ(model.SetCurrent(QDate()), Repaint::kNone);
    EXPECT_EQ(model.current(), D(2025, 6, 20));
    // No range check for an owner's write.
    model.SetRange(WMDATERANGE(D(2025, 6, 1), D(2025, 6, 30)));
    model.SetCurrent(D(2025, 8, 1));
    EXPECT_EQ(model.current(), D(2025, 8, 1));
}

TEST(QvCalendarModel, ColumnsFollowTheFirstDayOfTheWeek) {
    // 1 June 2025 is a Sunday; 30 June a Monday.
    struct Case {
        int firstDay;
        int columnOfFirst;
        int rowOfLast;
        int columnOfLast;
    };
    // Days are numbered from Sunday as 1. With Monday first, 1 June has six empty cells before it
    // and stands in column 7; 30 June is then cell 6 + 30 = 36, which is row 6, column 1. With
    // Sunday first it is cell 30: row 5, column 2.
    const Case cases[] = {
        {2, 7, 6, 1},  // Monday first
        {1, 1, 5, 2},  // Sunday first
        {7, 2, 5, 3},  // Saturday first
        {4, 5, 5, 6},  // Wednesday first
        {99, 7, 6, 1},  // the locale's (Monday here)
        {0, 7, 6, 1},
    };
    for (const Case& c : cases) {
        QvCalendarModel model(D(2025, 6, 1), 2);
        model.SetFirstDay(c.firstDay);
        EXPECT_EQ(model.CurrentColumn(), c.columnOfFirst) << c.firstDay;
        EXPECT_EQ(model.CurrentRow(), 1) << c.firstDay;
        // CellDate has to be the inverse of CurrentRow and CurrentColumn.
        EXPECT_EQ(model.CellDate(1, c.columnOfFirst), D(2025, 6, 1)) << c.firstDay;
        model.SetCurrent(D(2025, 6, 30));
        EXPECT_EQ(model.CurrentRow(), c.rowOfLast) << c.firstDay;
        EXPECT_EQ(model.CurrentColumn(), c.columnOfLast) << c.firstDay;
        EXPECT_EQ(model.CellDate(c.rowOfLast, c.columnOfLast), D(2025, 6, 30)) << c.firstDay;
    }
}

TEST(QvCalendarModel, EveryFirstDayPutsEveryDayOfTheMonthInTheGrid) {
    // The seven first days give each month all seven possible offsets of day 1. The worst case is
    // six empty cells and 31 days, 37 cells, which needs the sixth row.
    for (int first = 1; first <= 7; ++first) {
        for (int month = 1; month <= 12; ++month) {
            QvCalendarModel model(D(2026, month, 1), 2);
            model.SetFirstDay(first);
            const int days = D(2026, month, 1).daysInMonth();
            for (int day = 1; day <= days; ++day) {
                model.SetCurrent(D(2026, month, day));
                const int row = model.CurrentRow();
                const int column = model.CurrentColumn();
                // ASSERT ends the test at the first wrong day instead of reporting hundreds of
                // them.
                ASSERT_TRUE(row >= 1 && row <= 6 && column >= 1 && column <= 7);
                ASSERT_EQ(model.CellDate(row, column), D(2026, month, day));
            }
        }
    }
}

TEST(QvCalendarModel, HolidaysAndTheirColours) {
    QvCalendarModel model(D(2025, 12, 1), 2);
    // The list order matters, since a holiday is known by its position counted from 1. Two entries
    // share 25 December to show that the first one wins, and the last entry has no date to show
    // that looking up an invalid date still finds nothing.
    model.SetHolidays({{D(2025, 12, 25), QStringLiteral("Navidad"), QStringLiteral("255,,0")},
                       {D(2025, 12, 12), QStringLiteral("a"), QStringLiteral("12,34")},
                       {D(2025, 12, 8), QStringLiteral("b"), QString()},
                       {D(2025, 12, 25), QStringLiteral("again"), QStringLiteral("1,2,3")},
                       {D(2025, 12, 31), QStringLiteral("c"), QStringLiteral(" 300, x ,-5")},
                       {QDate(), QStringLiteral("no date"), QString()}});
    EXPECT_EQ(model.HolidayIndex(D(2025, 12, 25)), 1);
    EXPECT_EQ(model.HolidayIndex(D(2025, 12, 24)), 0);
    EXPECT_EQ(model.HolidayIndex(QDate()), 0);
    // An empty part counts as 0, so "255,,0" is pure red. Fewer than three parts, as in "12,34" or
    // an empty text, give the grey 160. In the fifth entry 300 is cut to 255, while "x" and -5
    // become 0.
    EXPECT_EQ(model.HolidayColour(1), QColor(255, 0, 0));
    EXPECT_EQ(model.HolidayColour(2), QColor(160, 160, 160));
    EXPECT_EQ(model.HolidayColour(3), QColor(160, 160, 160));
    EXPECT_EQ(model.HolidayColour(5), QColor(255, 0, 0));
    EXPECT_EQ(QvCalendarModel::ColourParts(QStringLiteral("255, 0 ,10")),
              QStringList({QStringLiteral("255"), QStringLiteral("0"), QStringLiteral("10")}));
    // Blanks around a part are trimmed, and an empty part after the last comma is not counted.
    EXPECT_EQ(QvCalendarModel::ColourParts(QStringLiteral("1,2,")).size(), 2);
}

TEST(QvCalendarGeometry, LaysOutTheGridFromTheSize) {
    // The grid is one pixel narrower than the widget. Its 224 pixels make seven columns of 32, and
    // its height of 114 makes seven rows of 16, the weekday row and six weeks, with 2 pixels left
    // over.
    const QvCalendarGeometry g(QSize(225, 141));
    EXPECT_EQ(g.gridWidth, 224);
    EXPECT_EQ(g.gridHeight, 114);
    EXPECT_EQ(g.columnWidth(), 32);
    EXPECT_EQ(g.rowHeight(), 16);
    EXPECT_EQ(g.gridRight(), 224);
    EXPECT_EQ(g.gridBottom(), 139);
    struct Hit {
        int x, y;
        bool inside;
        int row, column;
    };
    const Hit hits[] = {
        {5, 30, false, 0, 1},     // weekday row
        {5, 42, true, 1, 1},      // first week row
        {223, 130, true, 6, 7},   // last cell
        {100, 10, false, 0, 4},   // title band
        {224, 60, false, 2, 8},   // beside the grid
    };
    for (const Hit& h : hits) {
        int row = -1, column = -1;
        EXPECT_EQ(g.HitCell(h.x, h.y, &row, &column), h.inside) << h.x << "," << h.y;
        // A miss is judged by the return value alone; the row and column listed for it show where
        // the point lies.
        if (h.inside) {
            EXPECT_EQ(row, h.row);
            EXPECT_EQ(column, h.column);
        }
    }
}

TEST(WMDATERANGE, TakesDatesTextsAndEmptyValues) {
    // The date format is shared by the whole process. The texts are read under dd/mm/yyyy while
    // the ranges are built, and the former format is put back before the checks.
    const QString format = xbase::DateFormat();
    xbase::SetDateFormat(QStringLiteral("dd/mm/yyyy"));
    const WMDATERANGE r(QStringLiteral("10/03/2025"), xbase::Value());
    const WMDATERANGE bad(QStringLiteral("31/02/2025"), 12.0);
    xbase::SetDateFormat(format);
    EXPECT_EQ(r.MIN, D(2025, 3, 10));
    EXPECT_FALSE(r.MAX.isValid());
    // 31 February is no date and 12.0 is no date value. Both give an invalid limit, which leaves
    // that side open, so even the year 1900 is not outside.
    EXPECT_FALSE(bad.MIN.isValid());
    EXPECT_FALSE(bad.MAX.isValid());
    EXPECT_FALSE(bad.Outside(D(1900, 1, 1)));
    EXPECT_TRUE(r.Outside(D(2025, 3, 9)));
}

}  // namespace
