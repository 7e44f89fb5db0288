/*
 * Checks the results of the built-in functions, mostly as lists of an expression and the exact
 * value it must give, blanks included. Some results depend on settings shared by the whole
 * process: default decimals, date format, epoch and clock. The lists count on two decimals,
 * mm/dd/yy and epoch 1900, so a test that changes a setting puts it back before it ends. Without
 * that, later tests in the same run would fail.
 */
#include <gtest/gtest.h>

#include "expr_fixture.h"
#include "platform/xbase/runtime_settings.h"

namespace {

using expr_test::Eval;
using expr_test::ExpectCases;
using expr_test::Show;
using xbase::Value;

TEST(ExprStr, FormatsLikeTheRuntime) {
    // Without a width a whole number takes 10 places, or more if it needs them, and a width of 0
    // means the same. Halves round away from zero as written in decimal: 2.675 is stored slightly
    // below its decimal value, yet gives 2.68. A result that does not fit becomes asterisks: 9.995
    // rounds to 10.00, which fills width 5 but overflows width 4. A negative number that rounds to
    // zero loses its sign.
    ExpectCases({
        {u"Str(5, 6, 0)", Value(u"     5")},
        {u"Str(5)", Value(u"         5")},
        {u"Str(-5)", Value(u"        -5")},
        {u"Str(1234567890123)", Value(u"1234567890123")},
        {u"Str(1.5, 5)", Value(u"    2")},
        {u"Str(2.5, 3)", Value(u"  3")},
        {u"Str(-2.5, 3)", Value(u" -3")},
        {u"Str(2.675, 6, 2)", Value(u"  2.68")},
        {u"Str(1.005, 6, 2)", Value(u"  1.01")},
        {u"Str(-1.005, 6, 2)", Value(u" -1.01")},
        {u"Str(0.125, 5, 2)", Value(u" 0.13")},
        {u"Str(9.995, 5, 2)", Value(u"10.00")},
        {u"Str(9.995, 4, 2)", Value(u"****")},
        {u"Str(1234567, 6, 0)", Value(u"******")},
        {u"Str(-12345, 5)", Value(u"*****")},
        {u"Str(-0.4, 3)", Value(u"  0")},
        {u"Str(0.013, 10, 3)", Value(u"     0.013")},
        {u"Str(1.25, 10, 4)", Value(u"    1.2500")},
        {u"Str(12, 2)", Value(u"12")},
        {u"Str(3, 0)", Value(u"         3")},
        {u"Str(1/4)", Value(u"         0.25")},
        {u"Str(CANTIDAD, 10, 3)", Value(u"     0.013")},
        {u"Str( NUMERO, 6, 0)+Str( COMIDA, 2)+Str( ORDEN, 2)", Value(u"    38 3 2")},
        {u"Str( 40001,7 ) + Str(1,2) +Str( 3,2)", Value(u"  40001 1 3")},
        {u"Str(12, 6, 0) + Str(0, 2)", Value(u"    12 0")},
    });
}

TEST(ExprStr, DefaultDecimalsFollowTheSetting) {
    // The quotient takes its decimals from the setting, and the width grows with them: 10 places,
    // the point and 6 decimals make 17 characters. The whole number 10 is not affected.
    xbase::SetDecimals(6);
    EXPECT_EQ(Eval(QStringLiteral("Str(1/3)")), Value(u"         0.333333"));
    EXPECT_EQ(Eval(QStringLiteral("Str(10)")), Value(u"        10"));
    // Two decimals is also the value that Str(1/4) in the list above relies on, so this line both
    // tests and restores.
    xbase::SetDecimals(2);
    EXPECT_EQ(Eval(QStringLiteral("Str(1/3)")), Value(u"         0.33"));
}

TEST(ExprStringFunctions, BehaveAsInXbase) {
    // Case changes keep the length: ß stays as it is instead of becoming two letters. Trim leaves
    // a trailing tab, while LTrim removes a leading one. In SubStr a negative start counts from
    // the end, 0 acts as 1, and -100 stops at the first character. PadL cuts a long text on the
    // right just as PadR does, so both give "abc". Chr and Asc use Windows-1252 codes, where the
    // euro sign is 128.
    ExpectCases({
        {u"Upper(\"abc Ñandú ß ÿ µ š œ ž ÷ à þ\")", Value(u"ABC ÑANDÚ ß ÿ µ Š Œ Ž ÷ À Þ")},
        {u"Lower(\"ABC ÑANDÚ Š Œ Ž × À Þ\")", Value(u"abc ñandú š œ ž × à þ")},
        {u"Upper(NOMBRE)", Value(u"PIÑA COLADA")},
        {u"Trim(\"  ab  \")", Value(u"  ab")},
        {u"RTrim(\"ab\t \")", Value(u"ab\t")},
        {u"LTrim(\" \tab \")", Value(u"ab ")},
        {u"AllTrim(\"  ab  \")", Value(u"ab")},
        {u"AllTrim(\"\")", Value(u"")},
        {u"SubStr(\"abcdef\", 2, 3)", Value(u"bcd")},
        {u"SubStr(\"abcdef\", 4)", Value(u"def")},
        {u"SubStr(\"abcdef\", -2)", Value(u"ef")},
        {u"SubStr(\"abcdef\", 0, 2)", Value(u"ab")},
        {u"SubStr(\"abcdef\", 7)", Value(u"")},
        {u"SubStr(\"abcdef\", 2, -1)", Value(u"")},
        {u"SubStr(\"abcdef\", 5, 100)", Value(u"ef")},
        {u"SubStr(\"abcdef\", -100, 2)", Value(u"ab")},
        {u"Left(\"abcdef\", 2)", Value(u"ab")},
        {u"Left(\"ab\", 5)", Value(u"ab")},
        {u"Left(\"ab\", -1)", Value(u"")},
        {u"Right(\"abcdef\", 2)", Value(u"ef")},
        {u"Right(\"ab\", 0)", Value(u"")},
        {u"Len(\"abc\")", Value(3)},
        {u"Len(UNIDAD)", Value(12)},
        {u"Len(\"\")", Value(0)},
        {u"Space(3)", Value(u"   ")},
        {u"Space(-1)", Value(u"")},
        {u"Replicate(\"ab\", 3)", Value(u"ababab")},
        {u"Replicate(\"ab\", 0)", Value(u"")},
        {u"PadL(\"ab\", 4)", Value(u"  ab")},
        {u"PadR(\"ab\", 4, \"*\")", Value(u"ab**")},
        {u"PadL(\"abcdef\", 3)", Value(u"abc")},
        {u"PadR(\"abcdef\", 3)", Value(u"abc")},
        {u"PadL(42, 5, \"0\")", Value(u"00042")},
        {u"PadR(1.5, 5)", Value(u"1.50 ")},
        {u"Chr(65)", Value(u"A")},
        {u"Chr(233)", Value(u"é")},
        {u"Chr(128)", Value(u"€")},
        {u"Asc(\"A\")", Value(65)},
        {u"Asc(\"ñandú\")", Value(241)},
        {u"Asc(\"€\")", Value(128)},
        {u"Asc(\"\")", Value(0)},
        {u"At(\"c\", \"abcabc\")", Value(3)},
        {u"At(\"x\", \"abc\")", Value(0)},
        {u"At(\"\", \"abc\")", Value(0)},
    });
}

TEST(ExprNumberFunctions, BehaveAsInXbase) {
    // Val reads the leading number and stops at the first character that cannot continue it, so
    // "1.2.3" gives 1.2 and "abc" gives 0. Int cuts towards zero, while Round moves halves away
    // from it. Negative digits round left of the point: 1234.5 to -2 gives 1200. Min and Max also
    // accept dates and logicals, with false below true.
    ExpectCases({
        {u"Val(\"12.5\")", Value(12.5)},
        {u"Val(\"  -3abc\")", Value(-3)},
        {u"Val(\"abc\")", Value(0)},
        {u"Val(\"\")", Value(0)},
        {u"Val(\"1.2.3\")", Value(1.2)},
        {u"Int(7.9)", Value(7)},
        {u"Int(-7.9)", Value(-7)},
        {u"Round(2.675, 2)", Value(2.68)},
        {u"Round(-2.5, 0)", Value(-3)},
        {u"Round(1234.5, -2)", Value(1200)},
        {u"Round(0.333333, 3)", Value(0.333)},
        {u"Abs(-4.5)", Value(4.5)},
        {u"Max(3, 7)", Value(7)},
        {u"Min(3, 7)", Value(3)},
        {u"Max(0d20240101, 0d20231231)", Value(QDate(2024, 1, 1))},
        {u"Min(.T., .F.)", Value(false)},
        {u"Empty(\"  \")", Value(true)},
        {u"Empty(\" x\")", Value(false)},
        {u"Empty(0)", Value(true)},
        {u"Empty(0.01)", Value(false)},
        {u"Empty({})", Value(true)},
        {u"Empty(ALTA)", Value(false)},
        {u"Empty(.F.)", Value(true)},
    });
}

TEST(ExprTransform, ShowsValuesThroughPictures) {
    // The picture sets the width, so 12345 through "999" turns into three asterisks, and @Z shows
    // zero as blanks of that same width. @R inserts the dash between the characters of the text
    // rather than consuming one: "1234" gives "12-34".
    ExpectCases({
        {u"Transform(1234.5, \"9,999.99\")", Value(u"1,234.50")},
        {u"Transform(-5, \"999\")", Value(u" -5")},
        {u"Transform(12345, \"999\")", Value(u"***")},
        {u"Transform(0, \"@Z 999\")", Value(u"   ")},
        {u"Transform(\"abc\", \"@!\")", Value(u"ABC")},
        {u"Transform(\"1234\", \"@R 99-99\")", Value(u"12-34")},
        {u"Transform(.T., \"Y\")", Value(u"Y")},
        {u"Transform(ACTIVO, \"\")", Value(u"T")},
        {u"Transform(CANTIDAD, \"99.999\")", Value(u" 0.013")},
    });
    // The picture must be a string; a number in its place is an error and is not converted.
    EXPECT_FALSE(expr_test::ErrorOf(QStringLiteral("Transform(1, 2)")).ok());
}

TEST(ExprDateFunctions, BehaveAsInXbase) {
    // With epoch 1900 the two-digit year 24 means 1924, although DToC writes 2024 as 24, so a date
    // does not survive the round trip in this format. Impossible or blank dates give the empty
    // date, not an error. DToS of an empty date is eight blanks, the same length as a real date.
    ExpectCases({
        {u"DToS(0d20240102)", Value(u"20240102")},
        {u"DToS({})", Value(u"        ")},
        {u"DToS(ALTA)", Value(u"20240102")},
        {u"DToC(0d20240102)", Value(u"01/02/24")},
        {u"DToC({})", Value(u"  /  /  ")},
        {u"CToD(\"01/02/24\")", Value(QDate(1924, 1, 2))},
        {u"CToD(\"12/31/1999\")", Value(QDate(1999, 12, 31))},
        {u"CToD(\"02/30/24\")", Value::EmptyDate()},
        {u"CToD(\"  /  /  \")", Value::EmptyDate()},
        {u"CToD(\"\")", Value::EmptyDate()},
        {u"Year(0d20240102)", Value(2024)},
        {u"Month(0d20240102)", Value(1)},
        {u"Day(0d20240102)", Value(2)},
        {u"Year({})", Value(0)},
    });
}

TEST(ExprDateFunctions, FollowTheDateFormatAndEpoch) {
    xbase::SetDateFormat(QStringLiteral("dd/mm/yyyy"));
    // Two-digit years now fall between 1950 and 2049: 24 would be 1924, before the epoch, so it
    // becomes 2024, while 51 stays 1951.
    xbase::SetEpoch(1950);
    EXPECT_EQ(Eval(QStringLiteral("DToC(0d20240102)")), Value(u"02/01/2024"));
    // The blank form follows the format too, with four blanks for the four-digit year.
    EXPECT_EQ(Eval(QStringLiteral("DToC({})")), Value(u"  /  /    "));
    EXPECT_EQ(Eval(QStringLiteral("CToD(\"02/01/2024\")")), Value(QDate(2024, 1, 2)));
    EXPECT_EQ(Eval(QStringLiteral("CToD(\"02/01/24\")")), Value(QDate(2024, 1, 2)));
    EXPECT_EQ(Eval(QStringLiteral("CToD(\"02/01/51\")")), Value(QDate(1951, 1, 2)));
    xbase::SetDateFormat(QStringLiteral("yyyy.mm.dd"));
    EXPECT_EQ(Eval(QStringLiteral("DToC(0d20240102)")), Value(u"2024.01.02"));
    EXPECT_EQ(Eval(QStringLiteral("CToD(\"2024.01.02\")")), Value(QDate(2024, 1, 2)));
    // The checks above are not fatal, so a failed one still lets these two lines restore the
    // settings.
    xbase::SetDateFormat(QStringLiteral("mm/dd/yy"));
    xbase::SetEpoch(1900);
}

TEST(ExprDateFunctions, ReadTheInjectedClock) {
    // A fixed clock makes Date() and Time() predictable. The single digits in 7:08:09 also show
    // that Time() pads the hour with a zero.
    xbase::SetClock([] { return QDateTime(QDate(2026, 3, 4), QTime(7, 8, 9)); });
    EXPECT_EQ(Eval(QStringLiteral("Date()")), Value(QDate(2026, 3, 4)));
    EXPECT_EQ(Eval(QStringLiteral("Time()")), Value(u"07:08:09"));
    // Subtracting from a date counts days across the month end: 2026 is not a leap year, so 4
    // March less 4 days is 28 February.
    EXPECT_EQ(Eval(QStringLiteral("DToS(Date() - 4)")), Value(u"20260228"));
    // A null function removes the fixed clock. The date is then no longer known in advance, so
    // only its validity can be checked.
    xbase::SetClock(nullptr);
    EXPECT_TRUE(Eval(QStringLiteral("Date()")).date().isValid());
}

}  // namespace
