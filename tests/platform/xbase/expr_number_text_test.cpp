/*
 * Checks the conversions between doubles and decimal text in both directions. Expected values are
 * compared exactly, with no tolerance, so a result one bit off fails. Text that must fit a width
 * is checked apart from text of free length.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/xbase/number_text.h"

namespace {

TEST(NumberText, WritesFixedTextRoundedOnTheShortestDecimalForm) {
    const struct {
        double value;
        int decimals;
        const char* text;
    } kCases[] = {
        {0, 0, "0"},          {-0.0, 2, "0.00"},    {-0.004, 2, "0.00"},   {-0.005, 2, "-0.01"},
        {2.675, 2, "2.68"},   {1.005, 2, "1.01"},   {0.5, 0, "1"},         {-0.5, 0, "-1"},
        {0.05, 1, "0.1"},     {0.049, 1, "0.0"},    {999.9995, 3, "1000.000"},
        {1e15, 0, "1000000000000000"},              {123456789012345678.0, 0, "123456789012345680"},
        {1e-7, 8, "0.00000010"},                    {0.1 + 0.2, 2, "0.30"},
        {4999950.0, 3, "4999950.000"},              {-33.75, 2, "-33.75"},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(xbase::NumberToFixed(c.value, c.decimals), QLatin1String(c.text))
            << c.value << " at " << c.decimals;
    }
    EXPECT_EQ(xbase::NumberToFixed(1e300, 0).size(), 301);
    EXPECT_EQ(xbase::NumberToFixed(std::numeric_limits<double>::quiet_NaN(), 2), QString());
    EXPECT_EQ(xbase::FormatNumber(std::numeric_limits<double>::infinity(), 5, 0), QStringLiteral("*****"));
    // The text -1.5 needs four characters: width 4 fits exactly and width 3 gives asterisks.
    EXPECT_EQ(xbase::FormatNumber(-1.5, 4, 1), QStringLiteral("-1.5"));
    EXPECT_EQ(xbase::FormatNumber(-1.5, 3, 1), QStringLiteral("***"));
}

TEST(NumberText, RoundsHalfAwayFromZero) {
    EXPECT_EQ(xbase::RoundDecimal(2.675, 2), 2.68);
    EXPECT_EQ(xbase::RoundDecimal(-2.675, 2), -2.68);
    EXPECT_EQ(xbase::RoundDecimal(0.125, 2), 0.13);
    // Negative decimals round left of the point: 15 is 1.5 tens, which becomes 2 tens.
    EXPECT_EQ(xbase::RoundDecimal(15, -1), 20);
    EXPECT_EQ(xbase::RoundDecimal(1e300, -400), 0);
    EXPECT_EQ(xbase::RoundDecimal(1e300, 2), 1e300);
    EXPECT_TRUE(std::isnan(xbase::RoundDecimal(std::nan(""), 2)));
}

TEST(NumberText, ReadsTheNumberATextBeginsWith) {
    EXPECT_EQ(xbase::ReadNumber(u"  12.50 kg"), 12.5);
    EXPECT_EQ(xbase::ReadNumber(u"+7"), 7);
    EXPECT_EQ(xbase::ReadNumber(u"-.5"), -0.5);
    EXPECT_EQ(xbase::ReadNumber(u"-"), 0);
    EXPECT_EQ(xbase::ReadNumber(u"x1"), 0);
    EXPECT_EQ(xbase::ReadNumber(QString(200, QLatin1Char('9'))), 1e200);
    // 400 nines exceed the range of a double and give the largest finite value, not infinity.
    EXPECT_EQ(xbase::ReadNumber(QString(400, QLatin1Char('9'))), std::numeric_limits<double>::max());
}

}  // namespace
