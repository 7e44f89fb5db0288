/*
 * Checks how numbers, text, dates and memo block numbers are written into fixed-width fields and
 * read back. Number writing is tested with a hand-made table first and then with two long
 * pseudo-random runs that take FormatNumber as the reference. The two must agree digit for digit,
 * except that a number too wide for its field is refused here instead of shown as asterisks. The
 * fields carry no terminating zero, so the tests build their strings with an explicit length.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <random>
#include <string>

#include "platform/xbase/field_codec.h"
#include "platform/xbase/number_text.h"

namespace {

struct NumberCase {
    double value;
    // A non-null text must be exactly this many characters long, since the check compares that
    // many bytes of the output.
    int width;
    int decimals;
    const char* text;  // nullptr: does not fit
};

// The index is the exponent, from 0 to 16, so kPowers[digits] is the first whole number with more
// than that many digits.
constexpr uint64_t kPowers[] = {1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull,
                                10000000ull, 100000000ull, 1000000000ull, 10000000000ull,
                                100000000000ull, 1000000000000ull, 10000000000000ull,
                                100000000000000ull, 1000000000000000ull, 10000000000000000ull};

TEST(FieldCodecNumber, WritesAsXbaseDoes) {
    const NumberCase cases[] = {
        {2.675, 6, 2, "  2.68"},      // decimal-exact, though the double is 2.67499999...
        {1.005, 5, 2, " 1.01"},
        {-2.675, 6, 2, " -2.68"},
        {2.5, 3, 0, "  3"},           // half away from zero
        {-2.5, 3, 0, " -3"},
        {0.0, 4, 2, "0.00"},
        {-0.001, 5, 2, " 0.00"},      // no negative zero
        {9.999, 5, 2, "10.00"},       // carry into a new digit
        {9.999, 4, 2, nullptr},
        {1.25, 10, 4, "    1.2500"},
        {-33.75, 12, 2, "      -33.75"},
        {123456, 6, 0, "123456"},
        {1234567, 6, 0, nullptr},     // never cut, never asterisks
        {-12345, 5, 0, nullptr},
        {0.013, 10, 3, "     0.013"},
        {1e15, 20, 2, " 1000000000000000.00"},
        {123.456, 7, 1, "  123.5"},
        // Whole numbers (written without rounding).
        {-0.0, 3, 0, "  0"},
        {0.0, 1, 0, "0"},
        {42, 2, 0, "42"},
        {-7, 5, 2, "-7.00"},
        {-7, 4, 2, nullptr},
        {999999999999999, 15, 0, "999999999999999"},
        {-999999999999999, 18, 1, "-999999999999999.0"},
        {NAN, 5, 0, nullptr},
        {INFINITY, 5, 0, nullptr},
    };
    for (const NumberCase& c : cases) {
        char out[32];
        // The filler makes a stray write visible: a number that does not fit must leave the buffer
        // as it was.
        std::memset(out, '#', sizeof out);
        const bool fits = xbase::WriteNumberField(c.value, c.width, c.decimals, out);
        if (c.text == nullptr) {
            EXPECT_FALSE(fits) << c.value;
            EXPECT_EQ(out[0], '#') << "output touched for " << c.value;
        } else {
            ASSERT_TRUE(fits) << c.value;
            EXPECT_EQ(std::string(out, c.width), c.text) << c.value;
        }
    }
}

// Numbers with decimals are rounded on their scaled value where that is far from a half, and
// through their shortest decimal text where it is near one: both give what Str() writes, for
// quantities and prices as the program stores them, halves, near-halves and negatives.
TEST(FieldCodecNumber, WritesWhatStrWritesForEveryScale) {
    // The fixed seed gives the same sequence on every run, so a failing value comes up again.
    std::mt19937_64 rng(5);
    const double halves[] = {0.5, 0.05, 0.005, 0.0005, 2.675, 1.005, 0.125, 1234.5675};
    for (int i = 0; i < 200000; ++i) {
        const int decimals = 1 + int(rng() % 6);
        double value;
        switch (i % 4) {
            // The cast to a signed type comes before the subtraction; in unsigned arithmetic the
            // lower half of the range would wrap to huge values. The result runs from -1000 to
            // 1000 in steps of a thousandth.
            case 0: value = double(int64_t(rng() % 2000001) - 1000000) / 1000.0; break;
            case 1: value = double(rng() % 100000000) / 10000.0 * (rng() % 2 ? 1 : -1); break;
            // Multiples of these halves land on or near a rounding tie at some scales, for example
            // 0.005 * 3 = 0.015 at two decimals.
            case 2: value = halves[rng() % std::size(halves)] * double(1 + rng() % 999); break;
            // Dividing by a power of two gives long binary fractions that seldom match a short
            // decimal.
            default: value = std::ldexp(double(rng() % (1ull << 40)), -int(rng() % 40)); break;
        }
        // The last case above stays below 2^40, which has 13 digits. With the point and six
        // decimals that is 20 characters, so every value fits; a larger range would need a wider
        // field.
        const int width = 20;
        char out[32] = {};
        ASSERT_TRUE(xbase::WriteNumberField(value, width, decimals, out)) << value;
        EXPECT_EQ(QString::fromLatin1(out, width), xbase::FormatNumber(value, width, decimals))
            << value << " at " << decimals;
    }
}

// Fields of every width up to the widest numbers of the tables: what Str() writes when it
// fits, the field untouched when it does not (whole numbers, decimals, negatives, zeros,
// numbers of exactly the field's width and one digit more), and nothing written past it.
TEST(FieldCodecNumber, WritesWhatStrWritesAtEveryWidth) {
    std::mt19937_64 rng(9);
    for (int i = 0; i < 300000; ++i) {
        // At most 18 of the 24 bytes belong to the field, which leaves at least six filler bytes
        // to show a write past its end.
        const int width = 1 + int(rng() % 18);
        const int decimals = i % 3 == 0 ? 0 : int(rng() % 7);
        const int digits = 1 + int(rng() % 16);
        double value = double(rng() % kPowers[digits]);
        // All nines is the largest number of that digit count and tests the edge of the width.
        // With 16 digits the double cannot hold 9999999999999999 and becomes 1e16, which has 17
        // digits.
        if (i % 5 == 0) value = double(kPowers[digits] - 1);
        if (i % 7 == 0) value = 0.0;
        // Scaling after the choice of nines keeps the digit count: 9999 with two decimals becomes
        // 99.99.
        if (decimals > 0 && i % 2 == 0) value /= double(kPowers[decimals]);
        // The sign is set last so that negative zero occurs too; it must be written without a
        // minus.
        if (rng() % 2) value = -value;
        // Width 40 holds the longest text possible here (17 digits, sign, point and six decimals),
        // so the trimmed length tells whether the number fits the narrower field.
        const QString str = xbase::FormatNumber(value, 40, decimals).trimmed();
        char out[24];
        std::memset(out, '#', sizeof out);
        const bool fits = xbase::WriteNumberField(value, width, decimals, out);
        if (str.size() > width) {
            EXPECT_FALSE(fits) << value << " in " << width << "." << decimals;
            EXPECT_EQ(std::string(out, sizeof out), std::string(sizeof out, '#'));
            continue;
        }
        ASSERT_TRUE(fits) << value << " in " << width << "." << decimals;
        EXPECT_EQ(QString::fromLatin1(out, width), str.rightJustified(width))
            << value << " in " << width << "." << decimals;
        EXPECT_EQ(std::string(out + width, sizeof out - size_t(width)),
                  std::string(sizeof out - size_t(width), '#'))
            << "bytes past the field written for " << value;
    }
}

// Reading skips leading blanks and stops at the first character that cannot continue the number:
// 1.2.3 gives 1.2 and 12 34 gives 12. Blanks and asterisks give zero.
TEST(FieldCodecNumber, ReadsFieldText) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"    1.2500", 1.25}, {"      -33.75", -33.75}, {"          ", 0.0}, {"  12", 12},
        {"     0.013", 0.013}, {"*****", 0.0},        {" +7.5", 7.5},     {"-0.5 ", -0.5},
        {"  -.5", -0.5},       {"1.2.3", 1.2},        {" 12 34", 12},     {"0000012.50", 12.5},
        {"12345678901234567.5", 12345678901234567.5}, {"-1234567890.1234567891", -1234567890.1234567891},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(xbase::ReadNumberField(c.text, int(std::strlen(c.text))), c.value) << c.text;
    }
}

// The width counts Windows-1252 bytes, one for each accented letter here. The ten characters of
// the first text are cut to six, the last of them a blank, and the shorter text is padded on the
// right.
TEST(FieldCodecText, CutsAndPadsWindows1252) {
    char out[6];
    xbase::WriteTextField(QStringLiteral(u"Ñandú azul"), 6, out);
    // The literal is split because a hex escape takes in every hex digit that follows it: the "a"
    // after \xD1 would become part of the escape.
    EXPECT_EQ(QByteArray(out, 6), QByteArray("\xD1" "and\xFA" " "));
    xbase::WriteTextField(QStringLiteral(u"ab"), 6, out);
    EXPECT_EQ(QByteArray(out, 6), QByteArray("ab    "));
}

// A null date is stored as eight blanks and reads back as null. Digits that form no real date,
// such as month 13, read as an invalid date.
TEST(FieldCodecDate, ReadsAndWrites) {
    char out[8];
    xbase::WriteDateField(QDate(2024, 1, 2), out);
    EXPECT_EQ(QByteArray(out, 8), QByteArray("20240102"));
    EXPECT_EQ(xbase::ReadDateField(out), QDate(2024, 1, 2));
    xbase::WriteDateField(QDate(), out);
    EXPECT_EQ(QByteArray(out, 8), QByteArray("        "));
    EXPECT_TRUE(xbase::ReadDateField("        ").isNull());
    EXPECT_FALSE(xbase::ReadDateField("20241399").isValid());
}

// Block numbers are right-justified digits, and zero is written as blanks. Text with a stray
// letter reads as the largest 32-bit value, so it cannot be taken for block 12.
TEST(FieldCodecMemo, BlockNumbers) {
    char out[10];
    xbase::WriteMemoBlock(48, 10, out);
    EXPECT_EQ(QByteArray(out, 10), QByteArray("        48"));
    EXPECT_EQ(xbase::ReadMemoBlock(out, 10), 48u);
    xbase::WriteMemoBlock(0, 10, out);
    EXPECT_EQ(QByteArray(out, 10), QByteArray(10, ' '));
    EXPECT_EQ(xbase::ReadMemoBlock("  12x     ", 10), 0xFFFFFFFFu);
}

}  // namespace
