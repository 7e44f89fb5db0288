/*
 * Types key events into numeric RIGHTSLE edits and compares text, caret and number of beeps after
 * the keys. Start and StartWithDecimals bring the first edit into a known state, Press turns a key
 * name from a table into an event, and Run plays a list of steps. The large table from
 * KeyingCases() gets a new edit and its own locale for each case. Beeps add up from the last
 * clear(), so the count in a step is the total so far. Pasted text arrives as posted keys and
 * shows after Flush().
 */
#include <QClipboard>
#include <QGuiApplication>

#include "controls/right_sle.h"
#include "numeric_keying_cases.h"
#include "qt_print.h"
#include "right_sle_fixture.h"

namespace {

using xbase::Value;

using Step = KeyStep;

class NumericKeying : public RightSleWindow {
protected:
    // Takes one of the names in the table, CUT, or a single character. Anything else is typed by
    // its first character, so a name missing from the table, say "ESC", would type an "E". The
    // character has to be in Latin-1, since toLatin1() gives 0 for others.
    static void Press(RIGHTSLE& target, const QString& key) {
        static const std::pair<const char*, Qt::Key> kNamed[] = {
            {"BS", Qt::Key_Backspace}, {"DEL", Qt::Key_Delete}, {"LEFT", Qt::Key_Left},
            {"RIGHT", Qt::Key_Right},  {"HOME", Qt::Key_Home},  {"END", Qt::Key_End},
        };
        for (const auto& [name, code] : kNamed) {
            if (key == QLatin1String(name)) {
                QTest::keyClick(&target, code);
                return;
            }
        }
        if (key == u"CUT") {
            QTest::keyClick(&target, Qt::Key_X, Qt::ControlModifier);
            return;
        }
        QTest::keyClick(&target, key[0].toLatin1());
    }

    void Run(const char* name, std::initializer_list<Step> steps) {
        for (const Step& s : steps) {
            Press(edit(), QString::fromLatin1(s.key));
            EXPECT_EQ(edit().text(), QString::fromLatin1(s.text)) << name << " key " << s.key;
            EXPECT_EQ(edit().cursorPosition(), s.caret) << name << " key " << s.key;
            // The notifier is not cleared between steps, so s.beeps is a running total.
            EXPECT_EQ(m_notifier.beeps(), s.beeps) << name << " key " << s.key;
        }
    }

    void Start(const QString& picture, const Value& value, int caret) {
        // Drops a field spec set earlier, so that the picture alone describes the format. The
        // caret comes after the value, which rewrites the text, and the beeps are cleared last so
        // that the setup does not count.
        edit().FIELDSPEC(std::nullopt);
        edit().PICTURE(picture);
        edit().VALUE(value);
        edit().setCursorPosition(caret);
        m_notifier.clear();
    }
    void StartWithDecimals(double value, int caret) {
        edit().PICTURE(QString());
        // Six characters with two decimals: 52.75 is shown as " 52.75".
        edit().FIELDSPEC(FieldSpec('N', 6, 2, QStringLiteral("999.99")));
        edit().VALUE(Value(value));
        edit().setCursorPosition(caret);
        m_notifier.clear();
    }
};

// The keying engine's table of cases, typed as real keys into a shown edit.
TEST_F(NumericKeying, KeysGiveTextCaretAndBeepsPerPictureFamily) {
    for (const KeyingCase& c : KeyingCases()) {
        xbase::UserLocale locale;
        locale.currencySymbol = QString::fromUtf8(c.currency);
        locale.currencyPosition = c.currencyPosition;
        // Declared before the edit, so the edit is destroyed first, while the locale of its case
        // still holds.
        xbase::ScopedLocale scoped(locale);
        RIGHTSLE fresh(m_window.get());
        fresh.show();
        fresh.setFocus(Qt::OtherFocusReason);
        // Delivers the selection posted on gaining the focus; left for later, it could undo the
        // caret or selection set below.
        Flush();
        const QString picture = QString::fromLatin1(c.picture);
        // A length of 0 marks a case that is described by its picture alone.
        if (c.fieldLength > 0) {
            fresh.FIELDSPEC(FieldSpec('N', c.fieldLength, c.fieldDecimals, picture));
        } else {
            fresh.PICTURE(picture);
        }
        fresh.VALUE(Value(c.value));
        // Equal ends mean a bare caret. setSelection takes a length and not an end, hence the
        // subtraction.
        if (c.start == c.finish) fresh.setCursorPosition(c.start);
        else fresh.setSelection(c.start, c.finish - c.start);
        m_notifier.clear();
        for (const KeyStep& step : c.steps) {
            Press(fresh, QString::fromUtf8(step.key));
            EXPECT_EQ(fresh.text(), QString::fromUtf8(step.text)) << c.name << ", key " << step.key;
            EXPECT_EQ(fresh.cursorPosition(), step.caret) << c.name << ", key " << step.key;
            EXPECT_EQ(m_notifier.beeps(), step.beeps) << c.name << ", key " << step.key;
        }
    }
}

TEST_F(NumericKeying, KeyedValueIsTheEditsValue) {
    Start(QStringLiteral("@R 99,999"), Value(0), 6);
    QTest::keyClicks(&edit(), QStringLiteral("12345"));
    EXPECT_EQ(edit().VALUE(), Value(12345));
    StartWithDecimals(0, 1);
    // The comma works as a decimal key here, although the locale's decimal sign is the point: the
    // value is -3.5.
    QTest::keyClicks(&edit(), QStringLiteral("-3,5"));
    EXPECT_EQ(edit().VALUE(), Value(-3.5));
    Start(QStringLiteral("@( 99999.99"), Value(-15), 0);
    QTest::keyClick(&edit(), Qt::Key_End);
    // End moves the caret and changes nothing else, so the negative number has to be read back
    // from its displayed form with its sign.
    EXPECT_EQ(edit().VALUE(), Value(-15));
}

TEST_F(NumericKeying, CutPutsTheSelectionOnTheClipboard) {
    Start(QStringLiteral("@R 99,999"), Value(12345), 0);
    edit().setSelection(0, 2);
    QTest::keyClick(&edit(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("12"));
    // The remaining 345 moves to the right edge of the six characters, and the thousands comma
    // goes with the digits that needed it.
    EXPECT_EQ(edit().text(), QStringLiteral("   345"));
    EXPECT_TRUE(edit().Modified());
}

TEST_F(NumericKeying, DoubleClickSelectsTheWholeValueForTheNextKey) {
    StartWithDecimals(52.75, 0);
    QTest::mouseDClick(&edit(), Qt::LeftButton);
    EXPECT_EQ(edit().selectedText(), QStringLiteral(" 52.75"));
    // The 7 replaces all of " 52.75"; the decimals are filled with zeros and the caret stands
    // right behind the 7.
    Run("digit", {{"7", "  7.00", 3, 0}});
}

TEST_F(NumericKeying, KeysThatMeanNothingStillMarkModified) {
    Start(QStringLiteral("@R 99,999"), Value(12), 6);
    EXPECT_FALSE(edit().Modified());
    // The letter leaves text and caret alone and does not beep, yet it counts as a modification.
    Run("letter", {{"a", "    12", 6, 0}});
    EXPECT_TRUE(edit().Modified());
    Run("home end", {{"HOME", "    12", 0, 0}, {"END", "    12", 6, 0}});
}

TEST_F(NumericKeying, ShiftArrowsExtendTheSelection) {
    Start(QStringLiteral("@R 99,999"), Value(12345), 2);
    QTest::keyClick(&edit(), Qt::Key_Left, Qt::ShiftModifier);
    // From caret 2, between the 2 and the comma, one step left takes in the 2.
    EXPECT_EQ(edit().selectedText(), QStringLiteral("2"));
    EXPECT_EQ(edit().text(), QStringLiteral("12,345"));
}

TEST_F(NumericKeying, OverwriteReplacesTheNextDigit) {
    Start(QStringLiteral("@R 99,999"), Value(12345), 1);
    edit().SetOverWrite(1);
    ASSERT_TRUE(RIGHTSLE::INSERTTOGGLEOFF());
    // The 9 takes the place of the 2 behind the caret instead of pushing it on: 12,345 becomes
    // 19,345.
    Run("overwrite", {{"9", "19,345", 2, 0}});
    QTest::keyClick(&edit(), Qt::Key_Insert);
    EXPECT_FALSE(RIGHTSLE::INSERTTOGGLEOFF());
    // The toggle is static and shared by all edits. It is reset even if the Insert key did not
    // flip it, so that later tests start in insert mode.
    RIGHTSLE::SetInsertToggle(false);
}

TEST_F(NumericKeying, PasteKeysTheDigitsOfAFormattedNumber) {
    edit().PICTURE(QString());
    edit().FIELDSPEC(FieldSpec('N', 8, 2, QStringLiteral("9,999.99")));
    edit().VALUE(Value(0));
    edit().setCursorPosition(3);
    // The currency sign, the blank and the comma are left out; 1234.5 is keyed and the picture
    // puts the comma back and adds the last zero.
    QGuiApplication::clipboard()->setText(QStringLiteral("$ 1,234.5"));
    QTest::keyClick(&edit(), Qt::Key_V, Qt::ControlModifier);
    Flush();
    EXPECT_EQ(edit().text(), QStringLiteral("1,234.50"));
    EXPECT_EQ(edit().VALUE(), Value(1234.5));

    // With the whole text selected, the paste replaces the old number instead of adding a digit to
    // it.
    edit().setSelection(0, 8);
    QGuiApplication::clipboard()->setText(QStringLiteral("7"));
    QTest::keyClick(&edit(), Qt::Key_V, Qt::ControlModifier);
    Flush();
    EXPECT_EQ(edit().text(), QStringLiteral("    7.00"));
}

TEST_F(NumericKeying, ReadOnlyEditCopiesButDoesNotChange) {
    Start(QStringLiteral("@R 99,999"), Value(12345), 0);
    // Set after Start, which has to write the value first. Copying still works, while typing,
    // cutting and Backspace leave the text and the modified mark untouched.
    edit().setReadOnly(true);
    edit().selectAll();
    QTest::keyClick(&edit(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("12,345"));
    QTest::keyClicks(&edit(), QStringLiteral("9"));
    QTest::keyClick(&edit(), Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(&edit(), Qt::Key_Backspace);
    EXPECT_EQ(edit().text(), QStringLiteral("12,345"));
    EXPECT_FALSE(edit().Modified());
}

}  // namespace

namespace {

TEST_F(NumericKeying, PasteOverAPartialSelectionRemovesItFirst) {
    Start(QStringLiteral("@R 99,999"), Value(12345), 0);
    edit().setSelection(3, 3);  // "345"
    QGuiApplication::clipboard()->setText(QStringLiteral("9"));
    QTest::keyClick(&edit(), Qt::Key_V, Qt::ControlModifier);
    Flush();
    // Taking out 345 leaves 12, and the pasted 9 is keyed behind it: 129, aligned to the right.
    EXPECT_EQ(edit().text(), QStringLiteral("   129"));
    EXPECT_EQ(m_notifier.beeps(), 0);
}

}  // namespace
