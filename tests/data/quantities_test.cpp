/*
 * Checks the conversions between quantity texts, numbers and report values. Text is read leniently
 * by FCANTIDAD and strictly by ReadQuantityText, and the two must agree wherever the strict one
 * accepts. FCANTCARACTER goes the other way, and a round trip ties it to the reader through their
 * shared three-decimal precision. The remaining tests cover the number, rounding and percentage
 * helpers, then the wrappers that check an argument list before calling them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include <QDate>

#include "data/quantities.h"
#include "data/quantities_functions.h"

namespace {

// Shared by the two tests that read a number from text; the name only labels a failing case.
struct TextCase {
    const char* name;
    const char16_t* text;
    double expected;
};

TEST(Fcantidad, ReadsQuantityTexts) {
    // The text is split at blanks, each part is read as a number or a fraction, and the sum is
    // rounded to three decimals: "2 1/3" is 2 + 0.3333, giving 2.333. A part that cannot be read
    // adds 0 and leaves the others standing, so "2 abc" is still 2.
    const TextCase cases[] = {
        {"whole and half", u"1 1/2", 1.5},
        {"fraction alone", u"3/4", 0.75},
        {"third to three decimals", u"1/3", 0.333},
        {"whole and third", u"2 1/3", 2.333},
        {"two wholes add up", u"2 3", 5},
        {"decimal point", u"1.5", 1.5},
        {"second slash not read", u"1/2/3", 0.5},
        {"part without a number", u"abc", 0},
        {"word beside a number", u"2 abc", 2},
        {"two blanks between parts", u"1  1/2", 1.5},
        {"leading and trailing blanks", u"  1 1/2  ", 1.5},
        {"empty text", u"", 0},
        {"blanks only", u"   ", 0},
        {"number with trailing letters", u"2kg", 2},
        {"leading point", u".5", 0.5},
        {"two thirds rounds up", u"2/3", 0.667},
        {"rounds to three decimals", u"1.23456", 1.235},
        {"negative fraction", u"-1/2", -0.5},
        // A denominator that reads 0 adds nothing rather than infinity.
        {"zero denominator", u"1/0", 0},
        {"missing denominator", u"1/", 0},
        {"letter denominator", u"1/x", 0},
        {"zero denominator beside a whole", u"2 1/0", 2},
        {"zero over zero", u"0/0", 0},
        {"decimal zero denominator", u"3/0.0", 0},
    };
    for (const TextCase& c : cases) {
        EXPECT_DOUBLE_EQ(FCANTIDAD(QString::fromUtf16(c.text)), c.expected) << c.name;
    }
}

TEST(Fcantidad, NeverGivesInfinityForHugeNumbers) {
    // Four hundred nines exceed the largest double, about 1.8e308, so a plain conversion would
    // overflow.
    const QString huge = QString(400, QLatin1Char('9'));
    // This value lies below the smallest positive double, so using it as a denominator could give
    // infinity just as a zero would.
    const QString tiny = QStringLiteral("0.") + QString(400, QLatin1Char('0')) +
                         QStringLiteral("1");
    for (const QString& text : {huge, QStringLiteral("1/") + tiny, huge + QStringLiteral("/1")}) {
        EXPECT_TRUE(std::isfinite(FCANTIDAD(text))) << text.left(20).toStdString();
    }
}

TEST(QuantityText, TellsAQuantityFromATypo) {
    struct Case {
        const char16_t* text;
        bool quantity;
    };
    // The strict form allows one number, one fraction, or a whole number followed by a fraction.
    // Signs, trailing letters, tabs and a decimal beside or inside a fraction are refused, though
    // FCANTIDAD would still make a number of several of them: "2kg" reads as 2 there. Blank text
    // counts as a quantity and reads as 0.
    const Case cases[] = {
        {u"2", true},        {u"1.5", true},    {u".5", true},       {u"3.", true},
        {u"3/4", true},      {u"1 1/2", true},  {u"2  1/3", true},   {u" 1 1/2 ", true},
        {u"0", true},        {u"", true},       {u"   ", true},      {u"12/8", true},
        {u"abc", false},     {u"1..2", false},  {u"l/2", false},     {u"1,5", false},
        {u"2 3", false},     {u"1/2 1", false}, {u"1/2/3", false},   {u"1/0", false},
        {u"1/", false},      {u"/2", false},    {u"-1", false},      {u"+2", false},
        {u"1.5 1/2", false}, {u"1 1.5", false}, {u"2kg", false},     {u".", false},
        {u"1 1/2 3", false}, {u"1/2.5", false}, {u"1\t1/2", false},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(IsQuantityText(text), c.quantity) << text.toStdString();
        const core::Result<double> read = ReadQuantityText(text);
        EXPECT_EQ(read.ok(), c.quantity) << text.toStdString();
        if (read.ok()) {
            // An accepted text has one meaning: both readers must give the same number, or a value
            // would change with the reader used.
            EXPECT_DOUBLE_EQ(*read, FCANTIDAD(text)) << text.toStdString();
        } else {
            // A refusal carries a message in the user's language, and this phrase is the part of
            // it that is fixed here.
            EXPECT_TRUE(read.status().message().contains(u"no es válida")) << text.toStdString();
        }
    }
}

TEST(QuantityText, RefusesAQuantityAtItsLimit) {
    EXPECT_TRUE(ReadQuantityText(u"9999.999", 10000).ok());
    // The limit itself is already too large: 10000 is refused where 9999.999 passes. The message
    // differs from the one for a malformed text, so the user can tell the two apart.
    const core::Result<double> read = ReadQuantityText(u"10000", 10000);
    ASSERT_FALSE(read.ok());
    EXPECT_TRUE(read.status().message().contains(u"no cabe")) << read.status().message().toStdString();
}

// The mirror of TextCase, with a number going in and text coming out.
struct NumberCase {
    const char* name;
    double number;
    const char* expected;
};

TEST(Fcantcaracter, WritesQuantityTexts) {
    // The fraction is rounded to three decimals and then looked up among the common ones: 1.6666
    // leaves 0.667, which is written 2/3. A whole number keeps the blank that would separate it
    // from a fraction. When the fraction matches none, the entire number is written with three
    // decimals; 1.9996 falls there because its fraction rounds to 1.000, giving "2.000" and not "2
    // ". Negative numbers take the decimal form too, even -1.5.
    const NumberCase cases[] = {
        {"whole and half", 1.5, "1 1/2"},
        {"half alone", 0.5, "1/2"},
        {"two thirds rounded", 1.6666, "1 2/3"},
        {"whole keeps its blank", 2, "2 "},
        {"zero is empty", 0, ""},
        {"odd fraction with decimals", 1.2, "1.200"},
        {"odd fraction below one", 0.1, "0.100"},
        {"two and a tenth", 2.1, "2.100"},
        {"eighth", 0.125, "1/8"},
        {"three eighths", 3.375, "3 3/8"},
        {"five eighths", 0.625, "5/8"},
        {"seven eighths", 10.875, "10 7/8"},
        {"quarter", 0.25, "1/4"},
        {"three quarters", 4.75, "4 3/4"},
        {"third stored as .333", 2.333, "2 1/3"},
        {"fraction rounding to zero", 3.0002, "3 "},
        {"fraction rounding to one", 1.9996, "2.000"},
        {"large odd fraction keeps its digits", 1234567.2, "1234567.200"},
        {"negative whole number", -2, "-2.000"},
        {"negative common fraction", -1.5, "-1.500"},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(FCANTCARACTER(c.number), QString::fromUtf8(c.expected)) << c.name;
    }
}

// A whole number, a blank and a common fraction, or the fraction alone, reads back into the
// same text; a whole number alone comes back with its blank.
TEST(Fcantcaracter, ReadsBackWhatFcantidadReads) {
    // Thirds survive the trip only because both directions use three decimals: "1/3" reads as
    // 0.333, and 0.333 is what the writer recognises as a third.
    const char* fractions[] = {"1/8", "1/4", "1/3", "3/8", "1/2", "5/8", "2/3", "3/4", "7/8"};
    for (const char* fraction : fractions) {
        // The separating blank belongs to the prefix, so the empty prefix tests a fraction
        // standing alone.
        for (const char* whole : {"", "1 ", "2 ", "15 ", "999 "}) {
            const QString text = QString::fromUtf8(whole) + QString::fromUtf8(fraction);
            EXPECT_EQ(FCANTCARACTER(FCANTIDAD(text)), text);
        }
    }
    EXPECT_EQ(FCANTCARACTER(FCANTIDAD(u"7")), QStringLiteral("7 "));
}

TEST(ReadNumber, ReadsTheLeadingNumber) {
    // Reading stops at the first character that cannot continue the number, and what came before
    // counts: "1.2.3" gives 1.2 and "1,5" gives 1. Text that does not start with a number gives 0,
    // not an error.
    const TextCase cases[] = {
        {"plain", u"12.5", 12.5},   {"leading blanks", u"  7", 7},
        {"slash stops", u"1/2", 1}, {"letters first", u"abc", 0},
        {"sign", u"-3.25", -3.25},  {"plus sign", u"+4", 4},
        {"second point stops", u"1.2.3", 1.2},
        {"comma is not a decimal mark", u"1,5", 1},
        {"sign alone", u"-", 0},    {"point alone", u".", 0},
    };
    for (const TextCase& c : cases) {
        EXPECT_DOUBLE_EQ(ReadNumber(QString::fromUtf16(c.text)), c.expected) << c.name;
    }
}

TEST(RoundDecimals, RoundsHalvesAwayFromZero) {
    struct Case {
        double x;
        int decimals;
        double expected;
    };
    // The doubles nearest 1.005 and 2.675 lie slightly below those decimals, so rounding the bare
    // binary value would give 1.00 and 2.67; the expected results follow the decimal as written. A
    // negative number of decimals acts as 0, so 1.5 with -1 gives 2 and is not rounded to tens.
    const Case cases[] = {
        {2.5, 0, 3},      {-2.5, 0, -3},  {1.005, 2, 1.01}, {2.675, 2, 2.68},
        {0.1 + 0.2, 2, 0.3}, {1.2344, 3, 1.234}, {12.34565, 4, 12.3457},
        {-0.0001, 2, 0},  {7, 0, 7},      {1.5, -1, 2},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(RoundDecimals(c.x, c.decimals), c.expected) << c.x << " " << c.decimals;
    }
    // Negative zero compares equal to zero, so the table above cannot detect it; the sign has to
    // be checked separately, or it could show up as "-0" in text.
    EXPECT_FALSE(std::signbit(RoundDecimals(-0.0001, 2)));
}

TEST(Valorf, TurnsAnyValueIntoADecimalNumber) {
    struct Case {
        const char* name;
        xbase::Value value;
        double expected;
    };
    // Only numbers and text carry a value; dates, logic values and nothing give 0. Text goes by
    // its leading number, so "1/2" is 1 here, whereas FCANTIDAD reads it as 0.5.
    const std::vector<Case> cases = {
        {"text", xbase::Value(QStringLiteral("12.5")), 12.5},
        {"nothing", xbase::Value(), 0},
        {"number", xbase::Value(7), 7},
        {"fraction text reads its leading number", xbase::Value(QStringLiteral("1/2")), 1},
        {"empty text", xbase::Value(QString()), 0},
        {"date", xbase::Value(QDate(2026, 12, 14)), 0},
        {"logic", xbase::Value(true), 0},
        {"negative number", xbase::Value(-2.75), -2.75},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(VALORF(c.value), c.expected) << c.name;
}

TEST(Valor, TurnsAnyValueIntoAnUnsignedWholeNumber) {
    struct Case {
        const char* name;
        xbase::Value value;
        uint32_t expected;
    };
    // The result is held within 0 to 4294967295, the range of 32 unsigned bits. Converting a
    // double that is outside that range, or is not a number, straight to an integer is undefined
    // in C++, so those inputs need an answer of their own. Fractions are cut, not rounded: 3.9
    // gives 3.
    const std::vector<Case> cases = {
        {"text", xbase::Value(QStringLiteral("4")), 4},
        {"nothing", xbase::Value(), 0},
        {"number", xbase::Value(12), 12},
        {"fraction truncates", xbase::Value(3.9), 3},
        {"negative gives zero", xbase::Value(-5), 0},
        {"beyond 32 bits holds the maximum", xbase::Value(1e12), 4294967295u},
        {"not a number gives zero",
         xbase::Value(std::numeric_limits<double>::quiet_NaN()), 0},
        {"logic", xbase::Value(true), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(VALOR(c.value), c.expected) << c.name;
}

TEST(Redondo, WritesARatioAsPercentageText) {
    struct Case {
        double value;
        double total;
        int decimals;
        const char* expected;
    };
    // The ratio is not multiplied by 100: 1 of 4 gives "0.25%". Halves round away from zero, so 5
    // / 2 with no decimals is "3%". A zero total gives "N/A" even when the value is zero as well,
    // and large results keep their digits instead of turning to exponent form.
    const Case cases[] = {
        {1, 4, 2, "0.25%"},     {1, 0, 2, "N/A"},       {0, 0, 0, "N/A"},
        {2, 3, 3, "0.667%"},    {5, 2, 0, "3%"},        {-1, 8, 3, "-0.125%"},
        {1, 3, 0, "0%"},        {123456789, 1, 2, "123456789.00%"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(REDONDO(c.value, c.total, c.decimals), QString::fromUtf8(c.expected))
            << c.value << "/" << c.total;
    }
}

TEST(QuantityFunctions, CheckTheirArguments) {
    const xbase::Value one(1), four(4), two(2), text(QStringLiteral("x"));
    const std::vector<xbase::Value> redondo = {one, four, two};
    auto r = CallREDONDO(redondo);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->string(), QStringLiteral("0.25%"));

    // The text sits where the total belongs, and the error has to name the function so that the
    // author of a report can find the faulty call.
    const std::vector<xbase::Value> badType = {one, text, two};
    auto bad = CallREDONDO(badType);
    ASSERT_FALSE(bad.ok());
    EXPECT_TRUE(bad.status().IsInvalidArgument());
    EXPECT_TRUE(bad.status().message().contains(QStringLiteral("REDONDO")));

    // The number of decimals arrives as a double, and 1e300 fits no int; the wrapper must still
    // answer with a value.
    const std::vector<xbase::Value> wild = {one, four, xbase::Value(1e300)};
    EXPECT_TRUE(CallREDONDO(wild).ok());

    const std::vector<xbase::Value> valor = {xbase::Value(QStringLiteral("4"))};
    EXPECT_EQ(CallVALOR(valor)->number(), 4);
    EXPECT_EQ(CallVALORF(valor)->number(), 4);
    // Too few and too many arguments are both errors: none here, three below.
    EXPECT_FALSE(CallVALOR({}).ok());
    EXPECT_FALSE(CallVALORF(redondo).ok());
}

}  // namespace
