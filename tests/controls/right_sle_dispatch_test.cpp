/*
 * Checks what a RIGHTSLE edit does with keys and clicks beyond plain typing: moving the focus,
 * filling a character mask, and the day keys and calendar commands of a date edit. The fixtures
 * build on RightSleWindow, which gives three edits in tab order in an active window and counts
 * beeps. Some work is posted by the edit to itself and runs at Flush(), so the tests call it
 * wherever a result depends on that work. DateKeys also sets the process-wide clock and date
 * format, and TearDown sets them again for the tests that follow.
 */
#include <QAction>
#include <QMenu>

#include "controls/qv_date_sle_context_menu.h"
#include "controls/right_sle.h"
#include "platform/xbase/runtime_settings.h"
#include "qt_print.h"
#include "right_sle_fixture.h"

namespace {

using xbase::Value;

TEST_F(RightSleWindow, EnterMovesTheFocusByDirection) {
    // Direction 1 goes to the next edit, 2 to the previous one, and 0 stays.
    const std::pair<int, int> cases[] = {{1, 2}, {2, 0}, {0, 1}};  // direction -> focused edit
    for (const auto& [direction, focused] : cases) {
        Focus(1);
        edit(1).NDIRECTION = direction;
        QTest::keyClick(&edit(1), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), &edit(focused)) << "direction " << direction;
    }
    // Relies on the loop's last case, which left NDIRECTION at 0.
    EXPECT_EQ(edit(1).PROCESSENTER(), 0);  // direction 0: nothing moves
}

TEST_F(RightSleWindow, EnterLeftToTheEditWhenSwitchedOff) {
    Focus(1);
    edit(1).PROCESSENTERKEY(false);
    QTest::keyClick(&edit(1), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), &edit(1));
}

TEST_F(RightSleWindow, UpAndDownMoveOnlyWhenAsked) {
    Focus(1);
    QTest::keyClick(&edit(1), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), &edit(1));
    edit(1).PROCESSARROWKEYS(true);
    QTest::keyClick(&edit(1), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), &edit(2));
    // The switch belongs to one edit: edit 1 has it on already, but Up in edit 2 needs its own.
    edit(2).PROCESSARROWKEYS(true);
    QTest::keyClick(&edit(2), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), &edit(1));
}

TEST_F(RightSleWindow, DoubleClickOnANumberSelectsItAll) {
    edit(1).PICTURE(QStringLiteral("@R 99,999"));
    edit(1).VALUE(Value(1234));
    QTest::mouseDClick(&edit(1), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), &edit(1));
    // The selection covers the whole picture of six characters, including the blank in front of
    // 1,234.
    EXPECT_EQ(edit(1).selectedText(), QStringLiteral(" 1,234"));
}

// A character mask (the supplier's tax identifier): four letters, six digits, three letters.
class MaskedEdit : public RightSleWindow {
protected:
    void SetUp() override {
        // The base class creates the edits, so it has to run first.
        RightSleWindow::SetUp();
        // With @R the dashes are shown but are no part of the value: ABCD123456XYZ appears as
        // ABCD-123456-XYZ. A "!" position turns letters into capitals, so "gran" becomes GRAN.
        edit(1).PICTURE(QStringLiteral("@R !!!!-######-!!!"));
        edit(1).VALUE(Value(QString()));
    }
    static QString Empty() { return QStringLiteral("    -      -   "); }
};

TEST_F(MaskedEdit, TypingIntoAnEmptyMaskStartsAtItsFirstPositionWhereverTheCaretStands) {
    // The carets stand at the first letter, at the first digit, among the digits and at the last
    // position of the mask.
    for (int caret : {0, 5, 9, 14}) {
        edit(1).VALUE(Value(QString()));
        Focus(1);
        edit(1).setCursorPosition(caret);
        QTest::keyClicks(&edit(1), QStringLiteral("gran"));
        EXPECT_EQ(edit(1).text(), QStringLiteral("GRAN-      -   ")) << "caret " << caret;
    }
    // Goes on from the caret the last round left behind GRAN; the typing passes over the dashes by
    // itself.
    QTest::keyClicks(&edit(1), QStringLiteral("123456xyz"));
    EXPECT_EQ(edit(1).text(), QStringLiteral("GRAN-123456-XYZ"));
}

TEST_F(MaskedEdit, SelectAllThenBackspaceOrDeleteEmptiesIt) {
    for (Qt::Key erase : {Qt::Key_Backspace, Qt::Key_Delete}) {
        edit(1).VALUE(Value(QStringLiteral("ABCD123456XYZ")));
        ASSERT_EQ(edit(1).text(), QStringLiteral("ABCD-123456-XYZ"));
        Focus(1);
        QTest::keyClick(&edit(1), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&edit(1), erase);
        EXPECT_EQ(edit(1).text(), Empty()) << "key " << erase;
        EXPECT_EQ(edit(1).cursorPosition(), 0);
        // The dashes still stand in the text, yet the trimmed value is empty.
        EXPECT_EQ(edit(1).TRIMVALUE(), QString());
    }
}

TEST_F(MaskedEdit, TextTypedOverASelectionReplacesIt) {
    edit(1).VALUE(Value(QStringLiteral("ABCD123456XYZ")));
    Focus(1);
    edit(1).setSelection(5, 6);  // the digits
    QTest::keyClicks(&edit(1), QStringLiteral("9"));
    // The positions of a mask are fixed. The six digits become blanks, the 9 takes the first of
    // them, and XYZ stays where it was instead of moving left.
    EXPECT_EQ(edit(1).text(), QStringLiteral("ABCD-9     -XYZ"));
    // A key the position refuses leaves the selection and the text as they were.
    edit(1).setSelection(5, 6);
    // A digit position refuses the "x". The key has to be tested before the selection is erased,
    // or the 9 would be lost.
    QTest::keyClicks(&edit(1), QStringLiteral("x"));
    EXPECT_EQ(edit(1).text(), QStringLiteral("ABCD-9     -XYZ"));
}

TEST_F(MaskedEdit, TabIntoAFilledMaskAndTypeReplacesTheWholeValue) {
    edit(1).VALUE(Value(QStringLiteral("ABCD123456XYZ")));
    Focus(0);
    QTest::keyClick(&edit(0), Qt::Key_Tab);
    // The selection made on entering by Tab is posted. Without this call the letters could arrive
    // before it and would not replace the whole value.
    Flush();
    ASSERT_EQ(QApplication::focusWidget(), &edit(1));
    QTest::keyClicks(&edit(1), QStringLiteral("gran"));
    EXPECT_EQ(edit(1).text(), QStringLiteral("GRAN-      -   "));
}

// A date edit with a calendar method, as the date edits of the library have one.
class DateEdit : public RIGHTSLE {
    Q_OBJECT

public:
    using RIGHTSLE::RIGHTSLE;
    // Stands in for a real calendar: it counts the calls and notes DoubleAsToday() as it is during
    // the call, since the menu command changes that setting for the length of the call.
    Q_INVOKABLE void SHOWCALENDAR() {
        ++calendars;
        sawDoubleAsToday = DoubleAsToday();
    }
    int calendars = 0;
    bool sawDoubleAsToday = false;
};

class DateKeys : public RightSleWindow {
protected:
    void SetUp() override {
        RightSleWindow::SetUp();
        // A fixed clock makes "today" 31 March 2026 whenever the test runs.
        xbase::SetClock([] { return QDateTime(QDate(2026, 3, 31), QTime(10, 0)); });
        xbase::SetDateFormat(QStringLiteral("dd/mm/yyyy"));
        // Owned by the window, which deletes it.
        m_date = new DateEdit(m_window.get());
        m_date->FIELDSPEC(FieldSpec::DateFS());
        m_date->VALUE(Value(QDate(2026, 12, 31)));
        m_date->show();
    }
    void TearDown() override {
        // An empty function takes the fixed clock away again.
        xbase::SetClock({});
        xbase::SetDateFormat(QStringLiteral("mm/dd/yy"));
    }
    DateEdit* m_date = nullptr;
};

TEST_F(DateKeys, TodayAndKeypadDays) {
    ASSERT_TRUE(m_date->IsDateEdit());
    EXPECT_EQ(m_date->text(), QStringLiteral("31/12/2026"));
    // The keypad signs move the date by one day and carry over: 31 December plus one is 1 January
    // 2027, and two steps back give 30 December 2026.
    QTest::keyClick(m_date, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(m_date->text(), QStringLiteral("01/01/2027"));
    QTest::keyClick(m_date, Qt::Key_Minus, Qt::KeypadModifier);
    QTest::keyClick(m_date, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(m_date->text(), QStringLiteral("30/12/2026"));
    EXPECT_TRUE(m_date->Modified());
    QTest::keyClick(m_date, 't');
    EXPECT_EQ(m_date->text(), QStringLiteral("31/03/2026"));
    EXPECT_EQ(m_date->VALUE(), Value(QDate(2026, 3, 31)));
}

TEST_F(DateKeys, SignCharactersNeverReachTheText) {
    // A plus without the keypad modifier is swallowed: it neither moves the date nor enters the
    // text, and it does not beep.
    QTest::keyClick(m_date, '+');
    EXPECT_EQ(m_date->text(), QStringLiteral("31/12/2026"));
    EXPECT_EQ(m_notifier.beeps(), 0);
    m_date->setText(QStringLiteral("99/99/2026"));
    QTest::keyClick(m_date, '-');
    QTest::keyClick(m_date, Qt::Key_Plus, Qt::KeypadModifier);  // no valid date: no change
    EXPECT_EQ(m_date->text(), QStringLiteral("99/99/2026"));
    // One beep in all for the two keys pressed on the impossible date.
    EXPECT_EQ(m_notifier.beeps(), 1);
}

TEST_F(DateKeys, DigitsOverwriteThePicturePositions) {
    m_date->VALUE(Value());
    EXPECT_EQ(m_date->text(), QStringLiteral("  /  /    "));
    m_date->setCursorPosition(0);
    // The letters are refused without using up a position, and the digits step over the slashes: 0
    // 5, 0 4, 2 0 2 6 gives 5 April 2026.
    QTest::keyClicks(m_date, QStringLiteral("0a50420x26"));
    EXPECT_EQ(m_date->text(), QStringLiteral("05/04/2026"));
    EXPECT_EQ(m_date->VALUE(), Value(QDate(2026, 4, 5)));
}

TEST_F(DateKeys, DoubleClickAndCtrlEnterOpenTheCalendar) {
    QTest::mouseDClick(m_date, Qt::LeftButton);
    EXPECT_EQ(m_date->calendars, 1);
    QTest::keyClick(m_date, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(m_date->calendars, 1);  // posted: follows the current event
    Flush();
    EXPECT_EQ(m_date->calendars, 2);
}

TEST_F(DateKeys, ContextMenuCommands) {
    QVDATESLECONTEXTMENU menu(m_date);
    m_date->CONTEXTMENU(&menu);
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_EQ(menu.actions()[0]->text(), QStringLiteral("&Today"));
    EXPECT_EQ(menu.actions()[0]->statusTip(), QStringLiteral("Today's Date"));
    EXPECT_EQ(menu.actions()[1]->text(), QStringLiteral("&Calendar..."));
    EXPECT_EQ(menu.actions()[1]->statusTip(), QStringLiteral("Open the calendar"));

    menu.FILE_TODAY()->trigger();
    EXPECT_EQ(m_date->VALUE(), Value(QDate(2026, 3, 31)));
    m_date->DOUBLEASTODAY(true);
    menu.FILE_CALENDAR()->trigger();
    // One call, although DOUBLEASTODAY is on: the command turns the setting off while it opens the
    // calendar and then restores it, as the next two checks show.
    EXPECT_EQ(m_date->calendars, 1);
    EXPECT_FALSE(m_date->sawDoubleAsToday);  // the command always opens the calendar
    EXPECT_TRUE(m_date->DoubleAsToday());
}

TEST_F(DateKeys, ReadOnlyDateEditIgnoresTheKeys) {
    m_date->setReadOnly(true);
    // Both the today key and the keypad plus would change the date of a writable edit.
    QTest::keyClick(m_date, 't');
    QTest::keyClick(m_date, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(m_date->text(), QStringLiteral("31/12/2026"));
}

}  // namespace

#include "right_sle_dispatch_test.moc"
