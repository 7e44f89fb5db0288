/*
 * Evaluates expression texts and compares each result with an expected value, covering literals,
 * operators, precedence, conditional branches and nil. Most tests hand a list of text and value
 * pairs to one helper; the nil test evaluates against its own altered copy of the tables. Field
 * names inside the texts rely on the fixture's record: the expected results need NUMERO to be 38,
 * ACTIVO true, ALTA 2 January 2024 and UNIDAD a padded text of 12 characters. Changing that record
 * changes the results here.
 */
#include <gtest/gtest.h>

#include "expr_fixture.h"

namespace {

using expr_test::Eval;
using expr_test::ExpectCases;
using expr_test::Show;
using xbase::Value;

// A string may stand in double quotes, single quotes or square brackets, so it can hold the other
// delimiters as plain characters. A number may begin or end with its point, and empty braces are
// the empty date.
TEST(ExprLiterals, ReadEveryKind) {
    ExpectCases({
        {u"42", Value(42)},
        {u"1.25", Value(1.25)},
        {u".5", Value(0.5)},
        {u"7.", Value(7)},
        {u"-3", Value(-3)},
        {u"\"abc\"", Value(u"abc")},
        {u"'a\"b'", Value(u"a\"b")},
        {u"[it's]", Value(u"it's")},
        {u"\"\"", Value(u"")},
        {u"\"Ñandú\"", Value(u"Ñandú")},
        {u".T.", Value(true)},
        {u".f.", Value(false)},
        {u".Y.", Value(true)},
        {u".n.", Value(false)},
        {u"0d20240229", Value(QDate(2024, 2, 29))},
        {u"{^2024-03-01}", Value(QDate(2024, 3, 1))},
        {u"{^2024/3/1}", Value(QDate(2024, 3, 1))},
        {u"{}", Value::EmptyDate()},
    });
}

// Powers group from the left, so 2 ^ 3 ^ 2 is 8 ^ 2 = 64 and not 512. A leading minus binds
// tighter than the power, which makes -2 ^ 2 equal 4. The remainder takes the sign of the left
// operand: -7 % 3 is -1.
TEST(ExprArithmetic, FollowsPrecedenceAndGrouping) {
    ExpectCases({
        {u"1 + 2 * 3", Value(7)},
        {u"(1 + 2) * 3", Value(9)},
        {u"10 - 4 - 3", Value(3)},
        {u"12 / 4 / 3", Value(1)},
        {u"7 % 3", Value(1)},
        {u"-7 % 3", Value(-1)},
        {u"2 ^ 10", Value(1024)},
        {u"2 ** 3", Value(8)},
        {u"2 ^ 3 ^ 2", Value(64)},
        {u"-2 ^ 2", Value(4)},
        {u"2 * 3 ^ 2", Value(18)},
        {u"- - 4", Value(4)},
        {u"+5", Value(5)},
        {u"1 / 4", Value(0.25)},
        {u"  1+2  ", Value(3)},
        {u"NUMERO * 2 + COMIDA", Value(79)},
        {u"-NUMERO", Value(-38)},
    });
}

// Minus moves the trailing blanks of the left text to the end of the result, so the total length
// stays the same. Blanks that end the right text stay where they are.
TEST(ExprStrings, JoinWithPlusAndMinus) {
    ExpectCases({
        {u"\"ab\" + \"cd\"", Value(u"abcd")},
        {u"\"ab  \" + \"cd\"", Value(u"ab  cd")},
        {u"\"ab  \" - \"cd\"", Value(u"abcd  ")},
        {u"\"   \" - \"x\"", Value(u"x   ")},
        {u"\"ab\" - \"cd \"", Value(u"abcd ")},
        {u"UNIDAD - \"|\"", Value(u"porción|     ")},
    });
}

// The ordering operators share the prefix rule of "=": "abcd" counts as equal to "abc", so > is
// false and >= is true. It works one way only, which is why "abc" < "abcd" holds. With == the
// lengths and trailing blanks count, so the padded UNIDAD differs from its bare word. An empty
// text is a prefix of everything for "=", yet $ does not find it.
TEST(ExprComparisons, UseXbaseStringRules) {
    ExpectCases({
        // "=" is the non-exact comparison: the right side a prefix of the left.
        {u"\"abc\" = \"ab\"", Value(true)},
        {u"\"ab\" = \"abc\"", Value(false)},
        {u"\"abc\" = \"\"", Value(true)},
        {u"\"\" = \"abc\"", Value(false)},
        {u"\"abc\" == \"ab\"", Value(false)},
        {u"\"abc\" == \"abc\"", Value(true)},
        {u"\"abc \" == \"abc\"", Value(false)},
        {u"\"abc\" != \"ab\"", Value(false)},
        {u"\"abc\" <> \"abd\"", Value(true)},
        {u"\"abc\" # \"abc\"", Value(false)},
        {u"\"abcd\" > \"abc\"", Value(false)},
        {u"\"abcd\" >= \"abc\"", Value(true)},
        {u"\"abc\" < \"abcd\"", Value(true)},
        {u"\"B\" > \"A\"", Value(true)},
        {u"\"a\" > \"B\"", Value(true)},
        // Windows-1252 byte order: "CATARATA" < "CATÁLOGO", "ZZZ" < "ÉCLAIR" < "ÑANDÚ".
        {u"\"CATARATA\" < \"CATÁLOGO\"", Value(true)},
        {u"\"ZZZ\" < \"ÉCLAIR\" .AND. \"ÉCLAIR\" < \"ÑANDÚ\"", Value(true)},
        // Š is byte 8A and sorts below à (E0), although its code point is higher.
        {u"\"Š\" < \"à\"", Value(true)},
        {u"\"ab\" $ \"xabx\"", Value(true)},
        {u"\"ba\" $ \"xabx\"", Value(false)},
        {u"\"\" $ \"abc\"", Value(false)},
        {u"UNIDAD = \"porc\"", Value(true)},
        {u"UNIDAD == \"porción\"", Value(false)},
    });
}

// The empty date sorts before a real one. Arithmetic binds tighter than comparison, and comparison
// tighter than .AND., so the last case needs no parentheses.
TEST(ExprComparisons, CompareNumbersDatesAndLogic) {
    ExpectCases({
        {u"1 < 2", Value(true)},
        {u"2 <= 2", Value(true)},
        {u"3 >= 4", Value(false)},
        {u"1.5 = 1.5", Value(true)},
        {u"1 == 1.0", Value(true)},
        {u"0d20240101 < 0d20240102", Value(true)},
        {u"{} < 0d19000101", Value(true)},
        {u"ALTA = 0d20240102", Value(true)},
        {u".F. < .T.", Value(true)},
        {u".T. = .T.", Value(true)},
        {u"1 + 1 = 2 .AND. 2 * 2 = 4", Value(true)},
    });
}

// Adding a number to a date works from either side, while date minus date gives a count of days:
// 29 from 1 February to 1 March 2024, a leap year. The empty date stays empty when days are added.
TEST(ExprDates, AddAndSubtractDays) {
    ExpectCases({
        {u"0d20240228 + 1", Value(QDate(2024, 2, 29))},
        {u"1 + 0d20240228", Value(QDate(2024, 2, 29))},
        {u"0d20240301 - 1", Value(QDate(2024, 2, 29))},
        {u"0d20240301 - 0d20240201", Value(29)},
        {u"ALTA + 30", Value(QDate(2024, 2, 1))},
        {u"{} + 5", Value::EmptyDate()},
    });
}

// .AND. binds tighter than .OR., and .NOT. covers the whole comparison after it. Where the left
// operand settles the result, the division by zero on the right must not disturb it.
TEST(ExprLogic, CombinesWithNotAndOr) {
    ExpectCases({
        {u".T. .AND. .F.", Value(false)},
        {u".T. .OR. .F.", Value(true)},
        {u".NOT. .T.", Value(false)},
        {u"!.F.", Value(true)},
        {u".not. 1 = 2", Value(true)},
        {u".T. .OR. .T. .AND. .F.", Value(true)},
        {u"(.T. .OR. .T.) .AND. .F.", Value(false)},
        {u".F. .AND. 1/0 = 1", Value(false)},
        {u".T. .OR. 1/0 = 1", Value(true)},
        {u"ACTIVO .AND. NUMERO > 10", Value(true)},
        {u"ACTIVO.AND.NUMERO>10", Value(true)},
    });
}

TEST(ExprIif, EvaluatesOnlyTheChosenBranch) {
    ExpectCases({
        {u"IIF(.T., \"si\", \"no\")", Value(u"si")},
        {u"iif(NUMERO > 100, 1, 2)", Value(2)},
        {u"IF(.F., 1/0, 3)", Value(3)},
        {u"IIF(ACTIVO, ALTA, {})", Value(QDate(2024, 1, 2))},
        {u"IIF(.T., IIF(.F., 1, 2), 3)", Value(2)},
    });
}

TEST(ExprNil, EqualsOnlyNil) {
    expr_test::FakeTables tables = expr_test::LinesTable();
    tables.tables[0].values[7] = Value();  // NOMBRE as nil
    EXPECT_EQ(Eval(QStringLiteral("NOMBRE = NOMBRE"), tables), Value(true));
    // Comparing nil with a value of another type for equality gives false; only ordering it, as in
    // the last check, is an error.
    EXPECT_EQ(Eval(QStringLiteral("NOMBRE == 1"), tables), Value(false));
    EXPECT_EQ(Eval(QStringLiteral("NOMBRE != \"x\""), tables), Value(true));
    EXPECT_EQ(Eval(QStringLiteral("Empty(NOMBRE)"), tables), Value(true));
    EXPECT_FALSE(expr_test::ErrorOf(QStringLiteral("NOMBRE < 1"), tables).ok());
}

}  // namespace
