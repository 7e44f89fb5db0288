/*
 * Checks how values are turned into text by a picture template and how such text is read back into
 * values. The display tests cover numbers, strings, dates and logic; the reading tests pass text,
 * picture and a type code and compare the resulting value. Results depend on shared settings: the
 * locale's separators, the date format and the literal words. Tests that change one of these put
 * it back, or the tests after them would see the changed setting.
 */
#include "platform/xbase/picture.h"

#include <gtest/gtest.h>

#include "platform/xbase/runtime_settings.h"
#include "platform/xbase/user_locale.h"

namespace xbase {
namespace {

struct NumberShowCase {
    const char* name;
    double value;
    const char* picture;
    const char* shown;
};

// The text normally keeps the template's width, with blanks in place of unused digits and their
// separators, and a number that does not fit fills that width with asterisks. The closing
// parenthesis and the DB or CR suffix come on top of it. Without a template the width is ten.
TEST(PictureTransform, ShowsNumbersByTemplate) {
    // The opening parenthesis takes a position of the template: -15 under 999.99 gives "(15.00)",
    // six characters plus the closing one. The digits of -123.45 already fill all six, so
    // asterisks appear.
    const NumberShowCase cases[] = {
        {"separators", 1234.5, "99,999.99", " 1,234.50"},
        {"separator without digit left", 12, "99,999", "    12"},
        {"function part", 12345, "@R 99,999", "12,345"},
        {"negative sign before digits", -1234, "99,999", "-1,234"},
        {"negative small", -15, "999", "-15"},
        {"zero keeps a digit", 0, "999.99", "  0.00"},
        {"rounding half away", 2.675, "9.99", "2.68"},
        {"overflow", 123456, "9,999", "*****"},
        {"negative without room", -999, "999", "***"},
        {"parentheses in the template's width", -15, "@( 999", "(15)"},
        {"parentheses with decimals", -15, "@( 999.99", "(15.00)"},
        {"blanks stay inside the parentheses", -15, "@( 99999.99", "(  15.00)"},
        {"parentheses with separators", -1234.5, "@( 99,999.99", "(1,234.50)"},
        {"no room for the parenthesis", -123.45, "@( 999.99", "******"},
        {"parentheses positive", 15, "@( 999", " 15"},
        {"debit", -15, "@X 999", " 15 DB"},
        {"credit", 15, "@C 999", " 15 CR"},
        {"blank when zero", 0, "@Z 999", "   "},
        {"left-justified", 15, "@B 999", "15 "},
        {"time literal", 1234, "99:99", "12:34"},
        {"no template", 42, "", "        42"},
        {"asterisk fill", 42, "***", "*42"},
        {"dollar fill", 5, "$9,999.99", "$    5.00"},
        {"dollar behind the number", 1234.5, "9,999.99$", "1,234.50$"},
        {"dollar behind whole number", 1234, "@R 9,999 $", "1,234 $"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TransformNumber(c.value, QString::fromLatin1(c.picture)),
                  QString::fromLatin1(c.shown))
            << c.name;
    }
}

// Templates are written with a comma for thousands and a point for decimals whatever the locale;
// only the shown or read text uses the locale's characters.
TEST(PictureTransform, UsesTheLocaleSeparators) {
    UserLocale de;
    de.decimalPoint = u',';
    de.thousandsSeparator = u'.';
    // The German-style separators stay in force until this object goes out of scope, so the checks
    // below run under them unless they hand in their own.
    ScopedLocale scoped(de);
    EXPECT_EQ(TransformNumber(1234.5, QStringLiteral("99,999.99")), QStringLiteral(" 1.234,50"));
    // Handed separators win over the locale in force.
    EXPECT_EQ(TransformNumber(1234.5, QStringLiteral("99,999.99"), -1, UserLocale{}),
              QStringLiteral(" 1,234.50"));
    EXPECT_DOUBLE_EQ(ReadLocaleNumber(u" 12.5", u'.'), 12.5);
    // An empty number keeps its separators, already swapped to the locale's, with a blank for each
    // digit.
    EXPECT_EQ(EmptyPictureText(QStringLiteral("99,999.99"), true), QStringLiteral("  .   ,  "));
    EXPECT_DOUBLE_EQ(PicTextToNumber(QStringLiteral(" 1.234,50"), QStringLiteral("99,999.99"),
                                     false)
                         .number(),
                     1234.5);
}

// Runs a test under the day/month/year format and puts the default back.
class DayMonthYear : public ::testing::Test {
protected:
    void SetUp() override { SetDateFormat(QStringLiteral("dd/mm/yyyy")); }
    void TearDown() override { SetDateFormat(m_saved); }
    // Initialised when the fixture object is built, before SetUp changes the format; saving it
    // later would keep dd/mm/yyyy as the format to restore.
    QString m_saved = DateFormat();
};

// With @R the literals are inserted and use up no characters, so 123 becomes (12) 3. Without it a
// literal covers the character at its place: the b of abcd is lost under the dash. A null date
// keeps its slashes around blanks.
TEST_F(DayMonthYear, ShowsStringsDatesAndLogic) {
    EXPECT_EQ(TransformString(QStringLiteral("123"), QStringLiteral("@R (99) 9")),
              QStringLiteral("(12) 3"));
    EXPECT_EQ(TransformString(QStringLiteral("abc"), QStringLiteral("@!")), QStringLiteral("ABC"));
    EXPECT_EQ(TransformString(QStringLiteral("abcd"), QStringLiteral("X-XX")),
              QStringLiteral("a-cd"));
    EXPECT_EQ(TransformDate(QDate(2026, 12, 17), QString()), QStringLiteral("17/12/2026"));
    EXPECT_EQ(TransformDate(QDate(), QString()), QStringLiteral("  /  /    "));
    EXPECT_EQ(TransformLogic(true, QStringLiteral("Y")), QStringLiteral("Y"));
    EXPECT_EQ(TransformLogic(false, QStringLiteral("L")), QStringLiteral("F"));
    EXPECT_EQ(Transform(Value(), QStringLiteral("999")), QString());
}

struct ReadCase {
    const char* name;
    const char* text;
    const char* picture;
    // A type letter in either case; a 0 after it marks the value as nullable.
    const char* type;
    Value expected;
};

// The template guides reading but does not limit it: 12345.6 under 99.9 keeps all its digits, and
// 12.345 is not rounded to two decimals. A minus sign on either side, parentheses and DB all make
// the number negative. Empty text for a nullable number gives nil only when there is a template;
// without one it gives zero.
TEST(PictureRead, ReadsNumbersBack) {
    const ReadCase cases[] = {
        {"separators", "1,234.56", "9,999.99", "N", Value(1234.56)},
        {"decimals beyond template", "12.345", "999.99", "N", Value(12.345)},
        {"leading minus", "-15", "999", "N", Value(-15)},
        {"trailing minus", "15-", "999", "N", Value(-15)},
        {"parentheses", "(15)", "@( 999", "N", Value(-15)},
        {"debit", "15 DB", "@X 999", "N", Value(-15)},
        {"credit", "15 CR", "@C 999", "N", Value(15)},
        {"empty", "", "999", "N", Value(0)},
        {"empty nullable", "", "999", "N0", Value()},
        {"empty no template", "", "", "N", Value(0)},
        {"empty no template nullable", "", "", "N0", Value(0)},
        {"lower-case type", "42", "999", "n", Value(42)},
        {"unknown type", "42", "999", "Q", Value()},
        {"text ending in letters", "12.34abc", "999.99", "N", Value(12.34)},
        {"integer digits beyond template", "12345.6", "99.9", "N", Value(12345.6)},
        {"whole number beyond template", "123456", "999", "N", Value(123456)},
        {"no template", "-1234.5", "", "N", Value(-1234.5)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PicTextToValue(QString::fromLatin1(c.text), QString::fromLatin1(c.picture),
                                 QString::fromLatin1(c.type)),
                  c.expected)
            << c.name;
    }
}

// With @R the template's literals are removed from the text, and characters past its end are kept,
// so (12) 345 gives 12345. Logic text under @R is read at the template's value position, inside
// the brackets. An impossible date gives an empty date value.
TEST_F(DayMonthYear, ReadsStringsLogicAndDates) {
    const ReadCase cases[] = {
        {"string with R", "(12) 3", "@R (99) 9", "C", Value(QStringLiteral("123"))},
        {"string without R", "(12) 3", "(99) 9", "C", Value(QStringLiteral("(12) 3"))},
        {"string longer than template", "(12) 345", "@R (99) 9", "C",
         Value(QStringLiteral("12345"))},
        {"blank nullable string", "   ", "", "C0", Value(QString())},
        {"Y by template L", "Y", "L", "L", Value(true)},
        {"YES with @L", "YES", "@L", "L", Value(true)},
        {"N", "N", "L", "L", Value(false)},
        {"T by literal words", "T", "", "L", Value(true)},
        {"R logic position", "[Y]", "@R [Y]", "L", Value(true)},
        {"date", "17/12/2026", "", "D", Value(QDate(2026, 12, 17))},
        {"date E", "17/12/2026", "@E", "D", Value(QDate(2026, 12, 17))},
        {"bad date", "31/02/2026", "", "D", Value(QDate())},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PicTextToValue(QString::fromLatin1(c.text), QString::fromLatin1(c.picture),
                                 QString::fromLatin1(c.type)),
                  c.expected)
            << c.name;
    }
}

TEST_F(DayMonthYear, NumberInDateForm) {
    // dd/mm/yyyy: day, month and year pieces in the order the format holds them.
    EXPECT_EQ(PicTextToNumber(QStringLiteral("17/12/2026"), QStringLiteral("@D"), false),
              Value(17122026));
}

// The call returns the word held before it, even when it stores a new one; without a second
// argument it only reads. That is why storing V returns T and the next call returns V. Numbers
// that hold no word give an empty string.
TEST(PictureLiterals, SetLiteralKeepsAndReplacesWords) {
    EXPECT_EQ(SetLiteral(8192), QString());
    EXPECT_EQ(SetLiteral(8203), QString());
    EXPECT_EQ(SetLiteral(8193, QStringLiteral("V")), QStringLiteral("T"));
    EXPECT_EQ(SetLiteral(8193), QStringLiteral("V"));
    EXPECT_TRUE(PicTextToLogic(QStringLiteral("V"), QString(), false));
    // Puts T back, because the word outlasts this test and other tests here read T as true.
    EXPECT_EQ(SetLiteral(8193, QStringLiteral("T")), QStringLiteral("V"));
    EXPECT_EQ(SetLiteral(8201), QString());
}

// Nines with commas or points make a number, also behind a currency sign, but a colon among them
// makes the picture a character one. TransformNumber still accepts 99:99, so this type does not
// limit what a picture can show.
TEST(PictureType, TypeRulesWithoutFieldSpec) {
    const std::pair<const char*, char> cases[] = {
        {"", 'C'},        {"99,999", 'N'},   {"@R 99,999", 'N'}, {"999.99", 'N'},
        {"99:99", 'C'},   {"@R 99:99", 'C'}, {"@!", 'C'},        {"@R (99) AA", 'C'},
        {"@D", 'D'},      {"@E", 'D'},       {"Y", 'L'},         {"@R $ 9,999.99", 'N'},
    };
    for (const auto& [picture, type] : cases) {
        EXPECT_EQ(PictureType(QString::fromLatin1(picture)), type) << picture;
    }
}

}  // namespace
}  // namespace xbase
