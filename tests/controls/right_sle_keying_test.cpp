#include <QClipboard>
#include <QGuiApplication>

#include "controls/right_sle.h"
#include "qt_print.h"
#include "right_sle_fixture.h"

namespace {

using xbase::Value;

// One key and what the edit shows after it.
struct Step {
    const char* key;  // one character, or a key name: BS DEL LEFT RIGHT HOME END
    const char* text;
    int caret;
    int beeps;  // beeps so far
};

class NumericKeying : public RightSleWindow {
protected:
    void Press(const QString& key) {
        static const std::pair<const char*, Qt::Key> kNamed[] = {
            {"BS", Qt::Key_Backspace}, {"DEL", Qt::Key_Delete}, {"LEFT", Qt::Key_Left},
            {"RIGHT", Qt::Key_Right},  {"HOME", Qt::Key_Home},  {"END", Qt::Key_End},
        };
        for (const auto& [name, code] : kNamed) {
            if (key == QLatin1String(name)) {
                QTest::keyClick(&edit(), code);
                return;
            }
        }
        QTest::keyClick(&edit(), key[0].toLatin1());
    }

    void Run(const char* name, std::initializer_list<Step> steps) {
        for (const Step& s : steps) {
            Press(QString::fromLatin1(s.key));
            EXPECT_EQ(edit().text(), QString::fromLatin1(s.text)) << name << " key " << s.key;
            EXPECT_EQ(edit().cursorPosition(), s.caret) << name << " key " << s.key;
            EXPECT_EQ(m_notifier.beeps(), s.beeps) << name << " key " << s.key;
        }
    }

    void Start(const QString& picture, const Value& value, int caret) {
        edit().FIELDSPEC(std::nullopt);
        edit().PICTURE(picture);
        edit().VALUE(value);
        edit().setCursorPosition(caret);
        m_notifier.clear();
    }
    void StartWithDecimals(double value, int caret) {
        edit().PICTURE(QString());
        edit().FIELDSPEC(FieldSpec('N', 6, 2, QStringLiteral("999.99")));
        edit().VALUE(Value(value));
        edit().setCursorPosition(caret);
        m_notifier.clear();
    }
};

TEST_F(NumericKeying, DigitsPushInFromTheRight) {
    Start(QStringLiteral("@R 99,999"), Value(0), 6);
    Run("integers", {{"1", "     1", 6, 0},
                     {"2", "    12", 6, 0},
                     {"3", "   123", 6, 0},
                     {"4", " 1,234", 6, 0},
                     {"5", "12,345", 6, 0},
                     {"6", "12,345", 6, 1}});
    EXPECT_TRUE(edit().Modified());
    EXPECT_EQ(edit().VALUE(), Value(12345));
}

TEST_F(NumericKeying, PointJumpsIntoTheFraction) {
    StartWithDecimals(0, 0);
    Run("decimals", {{"5", "  5.00", 3, 0},
                     {"2", " 52.00", 3, 0},
                     {".", " 52.00", 4, 0},
                     {"7", " 52.70", 5, 0},
                     {"5", " 52.75", 6, 0},
                     {"9", " 52.75", 6, 0},
                     {"BS", " 52.70", 5, 0},
                     {".", " 52.70", 5, 0}});
    EXPECT_EQ(edit().VALUE(), Value(52.7));
}

TEST_F(NumericKeying, CommaAlsoJumpsAndMinusWaitsForDigits) {
    StartWithDecimals(0, 1);
    Run("minus pending", {{"-", "  0.00", 1, 0}, {"3", " -3.00", 3, 0}, {",", " -3.00", 4, 0}});
    EXPECT_EQ(edit().VALUE(), Value(-3));
    Start(QStringLiteral("@R 99,999"), Value(12), 6);
    Run("sign", {{"-", "   -12", 6, 0}, {"-", "   -12", 6, 0}, {"+", "    12", 6, 0}});
}

TEST_F(NumericKeying, BackspaceAndDeleteInTheIntegerPart) {
    Start(QStringLiteral("@R 99,999"), Value(12345), 3);
    Run("separator", {{"BS", " 1,345", 3, 0}});
    Start(QStringLiteral("@R 99,999"), Value(12345), 6);
    Run("last digit", {{"BS", " 1,234", 6, 0}, {"BS", "   123", 6, 0}});
    Start(QStringLiteral("@R 99,999"), Value(12345), 0);
    Run("delete", {{"DEL", " 2,345", 1, 0}});
    StartWithDecimals(52.75, 4);
    Run("delete in fraction", {{"DEL", " 52.50", 4, 0}});
}

TEST_F(NumericKeying, RefusalsLeaveTextAndCaretAsTheyWere) {
    StartWithDecimals(123.45, 2);
    Run("full integer part", {{"9", "123.45", 2, 1}, {"-", "123.45", 2, 2}});
    Start(QStringLiteral("999"), Value(999), 3);
    Run("no room for the sign", {{"-", "999", 3, 1}});
}

TEST_F(NumericKeying, NegativeInParenthesesStaysNegative) {
    Start(QStringLiteral("@( 999"), Value(-15), 0);
    EXPECT_EQ(edit().text(), QStringLiteral("( 15)"));
    Run("formatted again", {{"END", "( 15)", 5, 0}, {"a", "( 15)", 5, 0}});
    EXPECT_EQ(edit().VALUE(), Value(-15));
}

TEST_F(NumericKeying, KeysThatMeanNothingStillMarkModified) {
    Start(QStringLiteral("@R 99,999"), Value(12), 6);
    EXPECT_FALSE(edit().Modified());
    Run("letter", {{"a", "    12", 6, 0}});
    EXPECT_TRUE(edit().Modified());
    Run("home end", {{"HOME", "    12", 0, 0}, {"END", "    12", 6, 0}});
}

TEST_F(NumericKeying, WholeSelectionIsReplaced) {
    const std::pair<const char*, Step> cases[] = {
        {"digit", {"7", "  7.00", 3, 0}},
        {"minus", {"-", "  0.00", 3, 0}},
        {"point", {".", "  0.00", 4, 0}},
        {"backspace", {"BS", "  0.00", 3, 0}},
        {"delete", {"DEL", "  0.00", 3, 0}},
    };
    for (const auto& [name, step] : cases) {
        StartWithDecimals(52.75, 0);
        QTest::mouseDClick(&edit(), Qt::LeftButton);
        EXPECT_EQ(edit().selectedText(), QStringLiteral(" 52.75")) << name;
        Run(name, {step});
    }
    StartWithDecimals(52.75, 0);
    QTest::mouseDClick(&edit(), Qt::LeftButton);
    Run("minus then digit", {{"-", "  0.00", 3, 0}, {"4", " -4.00", 3, 0}});
}

TEST_F(NumericKeying, PartialSelections) {
    StartWithDecimals(52.75, 0);
    edit().setSelection(2, 3);  // "2.7"
    Run("across the separator", {{"BS", "  5.50", 3, 0}});
    Start(QStringLiteral("@R 99,999"), Value(12345), 0);
    edit().setSelection(2, 3);  // ",34"
    Run("integer part", {{"BS", "   125", 5, 0}});
    Start(QStringLiteral("@R 99,999"), Value(12345), 0);
    edit().setSelection(1, 3);
    Run("left collapses", {{"LEFT", "12,345", 1, 0}});
    edit().setSelection(1, 3);
    Run("right collapses", {{"RIGHT", "12,345", 4, 0}});
}

TEST_F(NumericKeying, ShiftArrowsExtendTheSelection) {
    Start(QStringLiteral("@R 99,999"), Value(12345), 2);
    QTest::keyClick(&edit(), Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(edit().selectedText(), QStringLiteral("2"));
    EXPECT_EQ(edit().text(), QStringLiteral("12,345"));
}

TEST_F(NumericKeying, OverwriteReplacesTheNextDigit) {
    Start(QStringLiteral("@R 99,999"), Value(12345), 1);
    edit().SetOverWrite(1);
    ASSERT_TRUE(RIGHTSLE::INSERTTOGGLEOFF());
    Run("overwrite", {{"9", "19,345", 2, 0}});
    QTest::keyClick(&edit(), Qt::Key_Insert);
    EXPECT_FALSE(RIGHTSLE::INSERTTOGGLEOFF());
    RIGHTSLE::SetInsertToggle(false);
}

TEST_F(NumericKeying, TimePictureKeysDigits) {
    Start(QStringLiteral("99:99"), Value(0), 5);
    EXPECT_TRUE(edit().IsNumericEdit());
    Run("time", {{"1", "  : 1", 5, 0},
                 {"2", "  :12", 5, 0},
                 {"3", " 1:23", 5, 0},
                 {"4", "12:34", 5, 0},
                 {"5", "12:34", 5, 1}});
}

TEST_F(NumericKeying, PasteKeysTheDigitsOfAFormattedNumber) {
    edit().PICTURE(QString());
    edit().FIELDSPEC(FieldSpec('N', 8, 2, QStringLiteral("9,999.99")));
    edit().VALUE(Value(0));
    edit().setCursorPosition(3);
    QGuiApplication::clipboard()->setText(QStringLiteral("$ 1,234.5"));
    QTest::keyClick(&edit(), Qt::Key_V, Qt::ControlModifier);
    Flush();
    EXPECT_EQ(edit().text(), QStringLiteral("1,234.50"));
    EXPECT_EQ(edit().VALUE(), Value(1234.5));

    edit().setSelection(0, 8);
    QGuiApplication::clipboard()->setText(QStringLiteral("7"));
    QTest::keyClick(&edit(), Qt::Key_V, Qt::ControlModifier);
    Flush();
    EXPECT_EQ(edit().text(), QStringLiteral("    7.00"));
}

TEST_F(NumericKeying, CutRemovesTheSelectionAndFormatsAgain) {
    Start(QStringLiteral("@R 99,999"), Value(12345), 0);
    edit().setSelection(0, 2);
    QTest::keyClick(&edit(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("12"));
    EXPECT_EQ(edit().text(), QStringLiteral("   345"));
    EXPECT_TRUE(edit().Modified());
}

TEST_F(NumericKeying, ReadOnlyEditCopiesButDoesNotChange) {
    Start(QStringLiteral("@R 99,999"), Value(12345), 0);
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
    EXPECT_EQ(edit().text(), QStringLiteral("   129"));
    EXPECT_EQ(m_notifier.beeps(), 0);
}

}  // namespace
