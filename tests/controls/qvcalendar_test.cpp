/*
 * Drives the calendar widget in a shown window with simulated clicks and keys, then checks its
 * date, its pixels, its popups and what its owner received. Fixture puts a QVCALENDAR of fixed
 * size into a CalendarOwner and paints it once, because the title's month and year can be clicked
 * only after painting has placed them. The owner offers a property and methods that are reached by
 * name through Qt's meta-object system, which is why it needs Q_OBJECT and the moc include at the
 * end. Positions for clicks and pixel checks come from the widget's own geometry, so they follow
 * its layout.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include "controls/qv_year_spinner.h"
#include "controls/qvcalendar.h"
#include "controls/qvcalendarsle.h"
#include "qt_print.h"

// A window that owns a calendar and answers its notifications.
class CalendarOwner : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QDate DSELECTED MEMBER DSELECTED)
public:
    // Takes the date chosen by a double click or Enter. It starts invalid, so a member still
    // invalid at the end shows that nothing was chosen.
    QDate DSELECTED;
    QList<QDate> dayMoves;
    QList<QDate> monthMoves;
    QList<QDate> rightClicks;
    // Q_INVOKABLE puts the method into the meta-object. Its name and its parameter are what the
    // calendar looks for, so renaming it would silence the notification.
    Q_INVOKABLE void ONDAYMOVE(const QDate& d) { dayMoves.append(d); }
    Q_INVOKABLE void ONMONTHYEARMOVE(const QDate& d) { monthMoves.append(d); }
    Q_INVOKABLE void ONHOLIDAYDATERIGHTCLICK(const QDate& d) { rightClicks.append(d); }
};

namespace {

struct Fixture {
    explicit Fixture(QDate start, int firstDay = 2) {
        owner.resize(240, 160);
        calendar = new QVCALENDAR(&owner);
        calendar->setGeometry(0, 0, 225, 141);
        calendar->setCURRENTDATE(start);
        calendar->FIRSTDAYOFTHEWEEK(firstDay);
        owner.show();
        // EXPECT and not ASSERT, because ASSERT returns from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&owner));
        calendar->setFocus();
        image();  // paints once, which places the title's month and year
    }
    // Grabbing renders the widget at once, so a call whose result is dropped serves as a forced
    // paint.
    QImage image() { return calendar->grab().toImage(); }
    void clickAt(QPoint p) { QTest::mouseClick(calendar, Qt::LeftButton, {}, p); }

    CalendarOwner owner;
    // A child of owner, which deletes it.
    QVCALENDAR* calendar;
};

QDate D(int y, int m, int d) { return QDate(y, m, d); }

// Whether a cell of the grid holds any pixel of `colour`.
bool CellHas(const QImage& image, const QvCalendarGeometry& g, int row, int column,
             QColor colour, int atLeast = 1) {
    int found = 0;
    // Starts two pixels inside the cell, so that colour on its top and left edges does not count.
    for (int y = g.cellTop(row) + 2; y < g.cellTop(row) + g.rowHeight(); ++y) {
        for (int x = g.cellLeft(column) + 2; x < g.cellLeft(column) + g.columnWidth(); ++x) {
            // The colour has to match exactly, so blended pixels at the edge of a letter do not
            // count. A high atLeast tells a filled cell from a few pixels of text.
            if (image.pixelColor(x, y) == colour && ++found >= atLeast) return true;
        }
    }
    return false;
}

TEST(QVCALENDAR, WeekdayRowFollowsTheFirstDayWithTheWeekendInRed) {
    struct Case {
        int firstDay;
        const char* names;
        std::array<bool, 7> red;
    };
    // Red belongs to the weekday and not to the column: with Saturday first the weekend stands in
    // columns 1 and 2.
    const Case cases[] = {
        {1, "Sun Mon Tue Wed Thu Fri Sat", {true, false, false, false, false, false, true}},
        {2, "Mon Tue Wed Thu Fri Sat Sun", {false, false, false, false, false, true, true}},
        {7, "Sat Sun Mon Tue Wed Thu Fri", {true, true, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        Fixture f(D(2025, 6, 10), c.firstDay);
        EXPECT_EQ(f.calendar->WeekdayNames().join(u' '), QLatin1String(c.names));
        const QImage image = f.image();
        for (int column = 1; column <= 7; ++column) {
            // Row 0 is the weekday row; columns count from 1, the array from 0.
            EXPECT_EQ(CellHas(image, f.calendar->geometryInfo(), 0, column, QColor(255, 0, 0)),
                      c.red[column - 1])
                << "first day " << c.firstDay << " column " << column;
        }
    }
}

TEST(QVCALENDAR, PaintsHolidaysInTheirColourAndTheTitle) {
    Fixture f(D(2025, 12, 1));
    f.calendar->HOLIDAY({{D(2025, 12, 25), QStringLiteral("Navidad"), QStringLiteral("0,200,0")},
                         {D(2025, 12, 8), QStringLiteral("Inmaculada"), QString()}});
    const QImage image = f.image();
    const QvCalendarGeometry& g = f.calendar->geometryInfo();
    // 25 December 2025 is a Thursday: row 4, column 4 with Monday first; 8 December row 2,
    // column 1.
    EXPECT_TRUE(CellHas(image, g, 4, 4, QColor(0, 200, 0), 40));
    EXPECT_TRUE(CellHas(image, g, 4, 4, QColor(255, 0, 0)));
    EXPECT_TRUE(CellHas(image, g, 2, 1, QColor(160, 160, 160), 40));
    // Row 3, column 1 is 15 December, a plain Monday, so it must not be filled with the holiday
    // grey.
    EXPECT_FALSE(CellHas(image, g, 3, 1, QColor(160, 160, 160), 40));
    // The current day in the highlight colour; empty cells before day 1 keep the background.
    EXPECT_TRUE(CellHas(image, g, 1, 1, f.calendar->palette().color(QPalette::Highlight)));
    // The 31st stands in row 5, column 3, so these two cells come after the end of the month.
    EXPECT_FALSE(CellHas(image, g, 5, 4, QColor(Qt::black)) &&
                 CellHas(image, g, 6, 4, QColor(Qt::black)));
    EXPECT_TRUE(f.calendar->MONTHTEXTRECT.isValid());
    EXPECT_EQ(f.calendar->MONTHTEXTRECT.right(), f.calendar->YEARTEXTRECT.left());
}

TEST(QVCALENDAR, TitleArrowsStepTheMonth) {
    Fixture f(D(2025, 1, 15));
    // The left arrow goes from January back to December of the year before. Two clicks on the
    // right arrow then pass January and end in February, with the day kept at 15.
    f.clickAt(QPoint(10, 12));
    EXPECT_EQ(f.calendar->CURRENTDATE(), D(2024, 12, 15));
    f.clickAt(QPoint(f.calendar->geometryInfo().gridRight() - 10, 12));
    f.clickAt(QPoint(f.calendar->geometryInfo().gridRight() - 10, 12));
    EXPECT_EQ(f.calendar->CURRENTDATE(), D(2025, 2, 15));
    EXPECT_EQ(f.calendar->lastRepaint(), QvCalendarModel::Repaint::kFull);
}

TEST(QVCALENDAR, MonthMenuMovesToTheChosenMonth) {
    Fixture f(D(2025, 1, 31));
    // The second round starts from the 31 March the first one left, so choosing February has to
    // cut the day to 28.
    for (const auto& [month, expected] : {std::pair{3, D(2025, 3, 31)}, {2, D(2025, 2, 28)}}) {
        f.clickAt(f.calendar->MONTHTEXTRECT.center());
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 12);
        EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("January"));
        menu->actions()[month - 1]->trigger();
        // Triggering an action from code does not close the popup. Left open, it could be taken
        // for the menu of the next round.
        menu->close();
        EXPECT_EQ(f.calendar->CURRENTDATE(), expected);
        // Paints again so that the title's rectangles fit the new month before the next click uses
        // them.
        f.image();
    }
}

TEST(QVCALENDAR, YearEditWithItsUpDownControl) {
    Fixture f(D(2024, 2, 29));
    f.clickAt(f.calendar->YEARTEXTRECT.center());
    QVCALENDARSLE* edit = f.calendar->yearEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("2024"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("2024"));
    QvYearSpinner* spinner = f.calendar->yearSpinner();
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->size(), QSize(20, 20));
    EXPECT_EQ(spinner->x(), edit->geometry().right() + 1);
    EXPECT_EQ(spinner->lowest(), 1752);
    // The arrow changes the text of the edit; Return then carries the year into the calendar,
    // where 29 February 2024 becomes 28 February 2025.
    QTest::mouseClick(spinner->upArrow(), Qt::LeftButton);
    EXPECT_EQ(edit->text(), QStringLiteral("2025"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(f.calendar->CURRENTDATE(), D(2025, 2, 28));
    // Return ends the year edit, so the local edit and spinner pointers must not be used after it.
    EXPECT_EQ(f.calendar->yearEdit(), nullptr);
}

TEST(QVCALENDAR, YearOutsideTheRangeLeavesTheDate) {
    Fixture f(D(2021, 5, 5));
    f.calendar->setDATERANGE(WMDATERANGE(D(2020, 1, 1), D(2022, 12, 31)));
    f.clickAt(f.calendar->YEARTEXTRECT.center());
    ASSERT_NE(f.calendar->yearSpinner(), nullptr);
    // The range supplies the spinner's limits; without one, the test above finds 1752 as the
    // lowest year.
    EXPECT_EQ(f.calendar->yearSpinner()->lowest(), 2020);
    EXPECT_EQ(f.calendar->yearSpinner()->highest(), 2022);
    // The year is selected when the edit opens, so the typed digits replace 2021 instead of
    // joining it.
    QTest::keyClicks(f.calendar->yearEdit(), QStringLiteral("2030"));
    QTest::keyClick(f.calendar->yearEdit(), Qt::Key_Return);
    // 2030 lies past the maximum of 2022: the date stays, but the edit closes all the same.
    EXPECT_EQ(f.calendar->CURRENTDATE(), D(2021, 5, 5));
    EXPECT_EQ(f.calendar->yearEdit(), nullptr);
}

TEST(QVCALENDAR, ClicksSelectDaysOfTheMonthOnly) {
    Fixture f(D(2025, 6, 10));  // 1 June 2025 is a Sunday: column 7 of row 1
    const QvCalendarGeometry& g = f.calendar->geometryInfo();
    auto cellCentre = [&](int row, int column) {
        return QPoint(g.cellLeft(column) + g.columnWidth() / 2, g.cellTop(row) + g.rowHeight() / 2);
    };
    f.clickAt(cellCentre(1, 3));  // empty cell before day 1
    EXPECT_EQ(f.calendar->CURRENTDATE(), D(2025, 6, 10));
    f.clickAt(cellCentre(0, 3));  // weekday row
    EXPECT_EQ(f.calendar->CURRENTDATE(), D(2025, 6, 10));
    // Row 2 starts on 2 June and row 3 on the 9th, so column 4 of row 3 is the 12th. By the same
    // count row 4 starts on the 16th, the day double-clicked below.
    f.clickAt(cellCentre(3, 4));
    EXPECT_EQ(f.calendar->CURRENTDATE(), D(2025, 6, 12));
    EXPECT_EQ(f.calendar->lastRepaint(), QvCalendarModel::Repaint::kTwoDays);
    QTest::mouseDClick(f.calendar, Qt::LeftButton, {}, cellCentre(4, 1));
    EXPECT_EQ(f.owner.DSELECTED, D(2025, 6, 16));
}

TEST(QVCALENDAR, KeysEnterAndEscapeReachTheOwner) {
    Fixture f(D(2025, 3, 12));
    QTest::keyClick(f.calendar, Qt::Key_Down);
    QTest::keyClick(f.calendar, Qt::Key_Return);
    EXPECT_EQ(f.owner.DSELECTED, D(2025, 3, 19));
    // Lets a close that was posted take effect before the window is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.owner.isVisible());

    // Needs a window of its own, as Enter has closed the first one.
    Fixture escape(D(2025, 3, 12));
    QTest::keyClick(escape.calendar, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(escape.owner.DSELECTED.isValid());
    EXPECT_FALSE(escape.owner.isVisible());
}

TEST(QVCALENDAR, NotifiesItsOwnerByMethodName) {
    Fixture f(D(2025, 12, 1));
    f.calendar->HOLIDAY({{D(2025, 12, 25), QStringLiteral("Navidad"), QString()}});
    // Showing and painting in the fixture may already have notified the owner, so the lists start
    // empty here.
    f.owner.dayMoves.clear();
    f.owner.monthMoves.clear();
    // repaint() paints before it returns, so both notifications have arrived by the next line,
    // exactly one of each.
    f.calendar->repaint();
    EXPECT_EQ(f.owner.monthMoves, QList<QDate>{D(2025, 12, 1)});
    EXPECT_EQ(f.owner.dayMoves, QList<QDate>{D(2025, 12, 1)});
    const QvCalendarGeometry& g = f.calendar->geometryInfo();
    const QPoint christmas(g.cellLeft(4) + 10, g.cellTop(4) + 8);
    QTest::mouseClick(f.calendar, Qt::RightButton, {}, christmas);
    EXPECT_EQ(f.owner.rightClicks, QList<QDate>{D(2025, 12, 25)});
    QTest::mouseMove(f.calendar, christmas);
    EXPECT_EQ(f.calendar->toolTip(), QStringLiteral("Navidad"));
    // Row 4, column 2 is 23 December, no holiday, so the tip left by the 25th has to be cleared.
    QTest::mouseMove(f.calendar, QPoint(g.cellLeft(2) + 10, g.cellTop(4) + 8));
    EXPECT_EQ(f.calendar->toolTip(), QString());
}

}  // namespace

#include "qvcalendar_test.moc"
