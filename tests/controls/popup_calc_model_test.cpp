/*
 * Exercises the popup calculator's model and its engine without any widget. Keys() turns a compact
 * script into button presses and typed characters, and the tests then compare the display, the
 * memory register with its label, and the exported text. Typed keys and buttons take different
 * paths and do not agree everywhere, so the scripts choose between them on purpose. Once the
 * engine is in its error state, operators are ignored until an entry or the clear button starts
 * over.
 */
#include <gtest/gtest.h>

#include <map>

#include <QStringList>

#include "controls/popup_calc_model.h"
#include "platform/xbase/runtime_settings.h"
#include "qt_print.h"

namespace {

using Button = PopupCalcModel::Button;

// Runs a key sequence: "[name]" presses a button, any other token is typed character by
// character into the display at its caret.
void Keys(PopupCalcModel& calc, const QString& keys) {
    // Just the buttons that the scripts use are listed; a new script may need its button added
    // here first.
    static const std::map<QString, Button> kButtons = {
        {QStringLiteral("0"), Button::k0},       {QStringLiteral("1"), Button::k1},
        {QStringLiteral("2"), Button::k2},       {QStringLiteral("5"), Button::k5},
        {QStringLiteral("."), Button::kDot},     {QStringLiteral("+/-"), Button::kPlusMinus},
        {QStringLiteral("x"), Button::kTimes},   {QStringLiteral("/"), Button::kDivide},
        {QStringLiteral("-"), Button::kMinus},   {QStringLiteral("+"), Button::kPlus},
        {QStringLiteral("^"), Button::kPower},   {QStringLiteral("%"), Button::kPercent},
        {QStringLiteral("="), Button::kEquals},  {QStringLiteral("Sq"), Button::kSquareRoot},
        {QStringLiteral("1/x"), Button::kInvert}, {QStringLiteral("CE"), Button::kClearEntry},
        {QStringLiteral("C"), Button::kClear},   {QStringLiteral("M+"), Button::kMemPlus},
        {QStringLiteral("M-"), Button::kMemMinus}, {QStringLiteral("Mx"), Button::kMemTimes},
        {QStringLiteral("MR"), Button::kMemRecall}, {QStringLiteral("MC"), Button::kMemClear},
    };
    for (const QString& token : keys.split(u' ', Qt::SkipEmptyParts)) {
        if (token.startsWith(u'[') && token.endsWith(u']')) {
            const auto it = kButtons.find(token.mid(1, token.size() - 2));
            // This ASSERT leaves Keys() alone: the rest of the script is skipped, but the calling
            // test carries on with its checks.
            ASSERT_NE(it, kButtons.end()) << token.toStdString();
            calc.Press(it->second);
        } else {
            // Enter reaches the model as carriage return, character 13. Blanks separate tokens and
            // so cannot be typed.
            for (QChar c : token) calc.Type(c == u'E' ? QChar(13) : c);
        }
    }
}

struct KeyCase {
    const char* name;
    const char16_t* start;
    const char16_t* keys;
    const char16_t* display;
};

TEST(PopupCalcModel, KeySequencesGiveTheirDisplays) {
    // Percent with an operation pending works on the first operand: 10 % of 200 is 20, so the
    // display shows 220. An operator straight after another uses the display as second operand, so
    // "5 + -" gives 10 and a further "3 =" gives 7. A second "=" after 2 + 3 adds the 2 again, not
    // the 3: 5 + 2 = 7. After 5 / 0 the "+" is ignored but the division stays pending, so "3 ="
    // gives 5 / 3. The largest magnitude is 999999999999999; one more is an error.
    const KeyCase cases[] = {
        {"empty start", u"", u"", u"0.0"},
        {"start trimmed", u" 12.5", u"", u"12.5"},
        {"start whole", u" 100", u"", u"100."},
        {"start zero", u"0", u"", u"0."},
        {"add", u"", u"7 + 8 =", u"15."},
        {"enter is equals", u"", u"7 + 8 E", u"15."},
        {"thirds", u"", u"1 / 3 =", u"0.3333333333333333"},
        {"power", u"", u"2 [^] 10 =", u"1024."},
        {"percent pending", u"", u"200 + 10 [%]", u"220."},
        {"percent as operator", u"", u"50 [%] 200 =", u"100."},
        {"repeated equals", u"", u"2 + 3 = =", u"7."},
        {"second operator applies", u"", u"5 + -", u"10."},
        {"chain", u"", u"5 + - 3 =", u"7."},
        {"multiply", u"", u"12.5 * 2 =", u"25."},
        {"square root", u"", u"16 [Sq]", u"4."},
        {"square root of second", u"", u"9 + 16 [Sq] =", u"13."},
        {"invert", u"", u"4 [1/x]", u"0.25"},
        {"divide by zero", u"", u"5 / 0 =", u"Error"},
        {"invert zero", u"", u"0 [1/x]", u"Error"},
        {"error ignores c", u"", u"5 / 0 = c", u"Error"},
        {"error ignores operators", u"", u"5 / 0 = + 3 =", u"1.6666666666666667"},
        {"clear button after error", u"", u"5 / 0 = [C]", u"0.0"},
        {"digit starts over", u"", u"5 / 0 = 7", u"7"},
        {"digit button starts over", u"", u"5 / 0 = [1]", u"1"},
        {"over the limit", u"", u"999999999999999 + 1 =", u"Error"},
        {"at the limit", u"", u"999999999999999 + 0 =", u"999999999999999."},
        {"negative limit", u"", u"[0] - 999999999999999 - 1 =", u"Error"},
        {"point on empty display", u"", u".", u"0."},
        {"comma enters the point", u"", u"1,5", u"1.5"},
        {"comma reads as the point", u"", u"1,5 * 2 =", u"3."},
        {"zero on zero", u"", u"0 0", u"0"},
        {"point button not normalised", u"", u"+ [.]", u"."},
        {"zero buttons not normalised", u"", u"[C] [0] [0]", u"00"},
        {"sign change", u"", u"12 = [+/-]", u"-12."},
        {"sign change back", u"", u"12 = [+/-] [+/-]", u"12."},
        {"clear entry", u"", u"7 + 8 [CE] 2 =", u"9."},
        {"backspace", u"", u"123\b", u"12"},
        {"negative fraction", u"", u"[0] - 0.5 =", u"-0.5"},
        {"small product", u"", u"0.1 + 0.2 =", u"0.3"},
        {"c clears all", u"", u"7 + 8 c", u"0.0"},
        {"letters dropped", u"", u"7x%S", u"7"},
    };
    for (const KeyCase& c : cases) {
        // The start is passed as text because a non-zero number would put the model into "Error".
        // A new model per case keeps memory and pending operations apart.
        PopupCalcModel calc(xbase::Value(QString::fromUtf16(c.start)));
        Keys(calc, QString::fromUtf16(c.keys));
        EXPECT_EQ(calc.display(), QString::fromUtf16(c.display)) << c.name;
    }
}

TEST(PopupCalcModel, NegativeSquareRootIsTheErrorState) {
    // Both routes to a root of a negative number are covered, the button and the power 0.5. The
    // scripts subtract from zero, since a typed "-" is an operator and not a sign.
    for (const char16_t* keys : {u"[0] - 4 = [Sq]", u"[0] - 8 = [^] 0.5 ="}) {
        PopupCalcModel calc;
        Keys(calc, QString::fromUtf16(keys));
        EXPECT_EQ(calc.display(), QStringLiteral("Error")) << QString::fromUtf16(keys).toStdString();
        EXPECT_TRUE(calc.engine().error());
        EXPECT_EQ(calc.engine().operand(), 1);
    }
}

TEST(PopupCalcModel, SecondPointCollapsesAndKeepsTheCaret) {
    PopupCalcModel calc;
    Keys(calc, QStringLiteral("1.25"));
    // Typed at position 1, the point lands next to the existing one. The two become one and the
    // caret ends behind it, at 2.
    calc.Type(u'.', 1);
    EXPECT_EQ(calc.display(), QStringLiteral("1.25"));
    EXPECT_EQ(calc.caret(), 2);
}

TEST(PopupCalcModel, MemoryKeysAndLabel) {
    PopupCalcModel calc;
    EXPECT_EQ(calc.memoryLabel(), QStringLiteral("Memory Contents"));
    Keys(calc, QStringLiteral("12 = [M+]"));
    EXPECT_EQ(calc.memoryLabel(), QStringLiteral("M=          12."));
    // [C] clears the display but not the register. The recalled text keeps its leading blanks, and
    // the multiplication below still reads it as 12: 12 * 12 = 144.
    Keys(calc, QStringLiteral("[C] [MR]"));
    EXPECT_EQ(calc.display(), QStringLiteral("          12."));
    Keys(calc, QStringLiteral("[Mx]"));
    EXPECT_EQ(calc.memory(), 144);
    // 144 - 144 leaves the register at zero, which also empties the label.
    Keys(calc, QStringLiteral("[C] 144 = [M-]"));
    EXPECT_EQ(calc.memoryLabel(), QString());
    EXPECT_EQ(calc.memory(), 0);
    Keys(calc, QStringLiteral("[MR]"));  // an empty register recalls nothing
    EXPECT_EQ(calc.display(), QStringLiteral("144."));
}

TEST(PopupCalcModel, MemoryInTheErrorStateWorksWithZero) {
    PopupCalcModel calc;
    // "Error" counts as zero for the sum, so the register stays at 5, yet the label takes over the
    // error text.
    Keys(calc, QStringLiteral("5 = [M+] 5 / 0 = [M+]"));
    EXPECT_EQ(calc.memory(), 5);
    EXPECT_EQ(calc.memoryLabel(), QStringLiteral("M=") + QString(10, u' ') + QStringLiteral("Error"));
}

TEST(PopupCalcModel, MemoryOverflowIsAnError) {
    PopupCalcModel calc;
    // The sum passes the limit, so the engine goes into its error state while the display keeps
    // the number.
    Keys(calc, QStringLiteral("999999999999999 = [M+] [M+]"));
    EXPECT_TRUE(calc.engine().error());
    EXPECT_EQ(calc.display(), QStringLiteral("999999999999999."));
}

TEST(PopupCalcModel, StartValueThatIsNoTextIsAnError) {
    // Numbers and dates are rejected as a start, except for a numeric zero, which opens like blank
    // text with "0.0".
    EXPECT_EQ(PopupCalcModel(xbase::Value(12.5)).display(), QStringLiteral("Error"));
    EXPECT_EQ(PopupCalcModel(xbase::Value(QDate(2024, 1, 2))).display(), QStringLiteral("Error"));
    EXPECT_EQ(PopupCalcModel(xbase::Value(0.0)).display(), QStringLiteral("0.0"));
    EXPECT_EQ(PopupCalcModel(xbase::Value(QStringLiteral("   "))).display(), QStringLiteral("0.0"));
}

TEST(PopupCalcModel, SaveExitCompletesThePendingOperation) {
    PopupCalcModel calc;
    Keys(calc, QStringLiteral("5 + 3"));
    EXPECT_EQ(calc.exportText(), QString());
    // SaveExit works out 5 + 3 before it exports. After a failed calculation it exports the word
    // "Error" itself.
    calc.SaveExit();
    EXPECT_EQ(calc.exportText(), QStringLiteral("8."));

    PopupCalcModel failed;
    Keys(failed, QStringLiteral("5 / 0 ="));
    failed.SaveExit();
    EXPECT_EQ(failed.exportText(), QStringLiteral("Error"));
}

TEST(PopupCalcModel, LeavesTheProgramWideDecimalsAlone) {
    // The setting is shared by the whole process, so it is put back at the end. The checks in
    // between are EXPECTs, which do not return early and skip that.
    const int before = xbase::Decimals();
    xbase::SetDecimals(6);
    PopupCalcModel calc(xbase::Value(QStringLiteral("1.123456789")));
    Keys(calc, QStringLiteral("/ 3 = [Sq] [M+]"));
    EXPECT_EQ(calc.engine().decimals(), 16);
    EXPECT_EQ(xbase::Decimals(), 6);
    xbase::SetDecimals(before);
}

TEST(CalcEngine, NumberTextFitsEighteenCharacters) {
    struct Case {
        double x;
        const char* text;
        int decimals;
    };
    // Decimals are cut back to fit: 15 integer digits and the point leave room for two, so .125 is
    // rounded to .13, while 2 / 3 gets 16. A tiny negative number becomes "0." without its sign.
    const Case cases[] = {
        {12, "12.", 0},         {0.5, "0.5", 1},
        {-12.25, "-12.25", 2},  {1e14 + 0.125, "100000000000000.13", 2},
        {2.0 / 3, "0.6666666666666666", 16},
        {-1e-20, "0.", 0},
    };
    // A display held in memory is all the engine needs to run.
    struct Text : CalcEngine::Display {
        QString t;
        QString text() const override { return t; }
        void setText(const QString& s) override { t = s; }
    } display;
    for (const Case& c : cases) {
        CalcEngine engine(display, CalcEngine::Flavour::kPopup);
        EXPECT_EQ(engine.FloatToString(c.x), QLatin1String(c.text)) << c.x;
        EXPECT_EQ(engine.decimals(), c.decimals) << c.x;
    }
}

TEST(CalcEngine, ReadingTakesTheLeadingNumber) {
    // Reading skips leading blanks and stops at the first character that cannot belong to the
    // number. Text with no number at its start gives 0.
    EXPECT_EQ(CalcEngine::LeadingNumber(QStringLiteral("  -12.5abc")), -12.5);
    EXPECT_EQ(CalcEngine::LeadingNumber(QStringLiteral(".5")), 0.5);
    EXPECT_EQ(CalcEngine::LeadingNumber(QStringLiteral("Error")), 0);
    EXPECT_EQ(CalcEngine::LeadingNumber(QString()), 0);
    EXPECT_EQ(CalcEngine::LeadingNumber(QStringLiteral("00")), 0);
}

}  // namespace
