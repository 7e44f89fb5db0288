/*
 * Exercises the date edits with and without a button, and the calendar dialog they open. Dialog
 * steps are armed with WhenModal ahead of the click or key that opens it. A click on the button
 * reaches the edit as a posted event, so those tests process events before checking, while a
 * double click or key on the edit itself is handled at once. HolidayWindow serves as the holding
 * window and records the dates the calendar asks about.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "controls/datesle.h"
#include "controls/datesle1.h"
#include "controls/dateslenopb.h"
#include "controls/dlgqvcalendar.h"
#include "controls/qvcalendar.h"
#include "controls/slebutton.h"
#include "modal_dialog.h"
#include "controls/runtime_date.h"
#include "platform/xbase/user_locale.h"
#include "qt_print.h"

// A window holding a date edit that supplies the holidays of each month shown.
class HolidayWindow : public QWidget {
    Q_OBJECT
public:
    QList<QDate> monthMoves;
    // Q_INVOKABLE makes the method callable by its name and argument type, so changing either
    // would cut the link to the calendar. The answer is one holiday on the 13th of the month of
    // `d`, which lets a test tell which month was asked for.
    Q_INVOKABLE QVariant ONMONTHYEARMOVE(const QDate& d) {
        monthMoves.append(d);
        return QVariant::fromValue(QList<QvHoliday>{
            {QDate(d.year(), d.month(), 13), QStringLiteral("trece"), QStringLiteral("0,0,255")}});
    }
};

namespace {

QString Text(const QDate& d) { return runtime_date::Text(d); }

struct Fixture {
    Fixture() {
        window.resize(300, 200);
        edit = new DATESLE(&window, QRect(10, 20, 150, 22));
        window.show();
    }
    SLEBUTTON* button() const { return qobject_cast<SLEBUTTON*>(edit->PB()); }
    HolidayWindow window;
    DATESLE* edit;
};

TEST(DATESLE, ButtonOpensTheCalendarOnTheDateAndEnterTakesThePick) {
    Fixture f;
    f.edit->VALUE(xbase::Value(QDate(2025, 3, 12)));
    QDate shown;
    WhenModal<DLGQVCALENDAR>([&shown](DLGQVCALENDAR* dialog) {
        shown = dialog->CALENDAR()->CURRENTDATE();
        // Down moves one week, from the 12th to the 19th, and Return accepts that day.
        QTest::keyClick(dialog->CALENDAR(), Qt::Key_Down);
        QTest::keyClick(dialog->CALENDAR(), Qt::Key_Return);
    });
    QTest::mouseClick(f.button(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, QDate(2025, 3, 12));
    EXPECT_EQ(f.edit->text(), Text(QDate(2025, 3, 19)));
    EXPECT_EQ(f.edit->VALUE().date(), QDate(2025, 3, 19));
    EXPECT_TRUE(f.edit->ValueChanged());
    // The mark of a double click sent by the button must not outlast it, or the next one on the
    // edit itself would pass for a button click.
    EXPECT_FALSE(f.edit->LSENDFROMBUTTON);
}

TEST(DATESLE, EscapeLeavesTheEditAsItWas) {
    Fixture f;
    f.edit->VALUE(xbase::Value(QDate(2025, 3, 12)));
    const QString before = f.edit->text();
    WhenModal<DLGQVCALENDAR>([](DLGQVCALENDAR* dialog) {
        QTest::keyClick(dialog->CALENDAR(), Qt::Key_Right);
        QTest::keyClick(dialog->CALENDAR(), Qt::Key_Escape);
    });
    QTest::mouseDClick(f.edit, Qt::LeftButton);
    EXPECT_EQ(f.edit->text(), before);
}

TEST(DATESLE, EmptyDateOpensOnTodayAndCancelPutsTheTextBack) {
    Fixture f;
    const QString before = f.edit->text();
    QDate shown;
    QString during;
    WhenModal<DLGQVCALENDAR>([&](DLGQVCALENDAR* dialog) {
        shown = dialog->CALENDAR()->CURRENTDATE();
        // Read while the dialog is open: the edit shows today for the time being, and rejecting
        // puts the earlier text back without counting as a change.
        during = f.edit->text();
        dialog->reject();
    });
    QTest::mouseDClick(f.edit, Qt::LeftButton);
    EXPECT_EQ(shown, RIGHTSLE::Today());
    EXPECT_EQ(during, Text(RIGHTSLE::Today()));
    EXPECT_EQ(f.edit->text(), before);
    EXPECT_FALSE(f.edit->ValueChanged());
}

TEST(DATESLE, DoubleAsTodayOnTheEditButTheButtonStillOpens) {
    Fixture f;
    f.edit->DOUBLEASTODAY(true);
    QTest::mouseDClick(f.edit, Qt::LeftButton);
    EXPECT_EQ(f.edit->text(), Text(RIGHTSLE::Today()));
    bool opened = false;
    WhenModal<DLGQVCALENDAR>([&opened](DLGQVCALENDAR* dialog) {
        opened = true;
        dialog->reject();
    });
    QTest::mouseClick(f.button(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(opened);
}

TEST(DATESLE, WindowSuppliesTheHolidaysOfEachMonth) {
    Fixture f;
    f.edit->VALUE(xbase::Value(QDate(2025, 3, 12)));
    f.edit->HOLIDAY(QVariant::fromValue(QList<QvHoliday>{
        {QDate(2025, 3, 1), QStringLiteral("from the edit"), QString()}}));
    f.edit->DATERANGE(QVariant::fromValue(WMDATERANGE(QDate(2025, 1, 1), QDate(2025, 12, 31))));
    DLGQVCALENDAR dialog(&f.window, f.edit);
    EXPECT_EQ(dialog.CALENDAR()->CURRENTDATE(), QDate(2025, 3, 12));
    ASSERT_TRUE(dialog.CALENDAR()->DATERANGE().has_value());
    EXPECT_EQ(dialog.CALENDAR()->DATERANGE()->MAX, QDate(2025, 12, 31));
    EXPECT_EQ(dialog.CALENDAR()->model().holidays().size(), 1);
    dialog.CALENDAR()->grab();  // a full paint asks the window
    EXPECT_EQ(f.window.monthMoves, QList<QDate>{QDate(2025, 3, 12)});
    // Before the paint the one entry was the edit's 1 March. There is still one, now the 13th, so
    // the window's answer replaces the edit's holidays and is not added to them.
    ASSERT_EQ(dialog.CALENDAR()->model().holidays().size(), 1);
    EXPECT_EQ(dialog.CALENDAR()->model().holidays()[0].date, QDate(2025, 3, 13));
    dialog.CALENDAR()->MOVEMONTHS(1);
    // Holidays are asked for while painting, so the move to April is followed by another paint
    // before the check.
    dialog.CALENDAR()->grab();
    EXPECT_EQ(dialog.CALENDAR()->model().holidays()[0].date, QDate(2025, 4, 13));
}

TEST(DLGQVCALENDAR, PlacesItselfUnderTheEdit) {
    Fixture f;
    for (bool left : {true, false}) {
        f.edit->LALIGNCALENDARLEFT = left;
        DLGQVCALENDAR dialog(&f.window, f.edit);
        // The dialog goes to the edit's lower left corner, or to its lower right one when the flag
        // is off; 22 is the edit's height.
        const QPoint corner = f.edit->mapToGlobal(QPoint(left ? 0 : f.edit->width(), 22));
        EXPECT_EQ(dialog.pos(), corner) << left;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Calendar"));
        EXPECT_EQ(dialog.CALENDAR()->size(), QSize(225, 141));
    }
}

TEST(DATESLENOPB, SpaceGivesTodayAndF4OpensTheCalendar) {
    QWidget window;
    auto* edit = new DATESLENOPB(&window, QRect(0, 0, 120, 22));
    auto* plain = new DATESLE1(&window, QRect(0, 30, 120, 22));
    window.show();
    EXPECT_EQ(edit->PB(), nullptr);
    // Only the release is sent, with no press before it, so the release alone must trigger the
    // action.
    QTest::keyRelease(edit, Qt::Key_Space);
    EXPECT_EQ(edit->VALUE().date(), RIGHTSLE::Today());
    bool opened = false;
    WhenModal<DLGQVCALENDAR>([&opened](DLGQVCALENDAR* dialog) {
        opened = true;
        dialog->reject();
    });
    QTest::keyRelease(edit, Qt::Key_F4);
    EXPECT_TRUE(opened);

    // DATESLE1 does not share the Space shortcut, so its text stays.
    const QString before = plain->text();
    QTest::keyRelease(plain, Qt::Key_Space);
    EXPECT_EQ(plain->text(), before);
}

TEST(DATESLENOPB, FirstDayOfTheWeekFromTheLocale) {
    struct Case {
        int localeDay;  // 0 Monday .. 6 Sunday
        quint32 expected;
    };
    // Monday, 0 in the locale, becomes 2 and Sunday, 6, becomes 1; Saturday, 5, gives 99.
    for (const Case& c : {Case{0, 2}, Case{6, 1}, Case{5, 99}}) {
        xbase::UserLocale locale = xbase::CurrentLocale();
        locale.firstDayOfWeek = c.localeDay;
        // Has to be in force before the edit below is built, since the value is checked right
        // after construction; it ends with each pass.
        xbase::ScopedLocale scoped(locale);
        DATESLENOPB edit;
        EXPECT_EQ(edit.FIRSTDAYOFTHEWEEK, c.expected) << c.localeDay;
    }
}

}  // namespace

#include "date_edits_test.moc"
