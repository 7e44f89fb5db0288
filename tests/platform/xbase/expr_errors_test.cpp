/*
 * Checks that bad expressions end in an InvalidArgument status rather than a crash or a wrong
 * value. The tests separate the two stages where an error can arise: texts refused by Compile, and
 * texts that compile but fail in Evaluate because of the values or types they meet. Deep nesting
 * and random texts then put both stages under load. The tests that need fields bind a fresh
 * LinesTable, so a failure comes from the text and not from a missing binder.
 */
#include <gtest/gtest.h>

#include <random>

#include "expr_fixture.h"

namespace {

using expr_test::ErrorOf;

// Texts that must not compile: each gives InvalidArgument with a message naming where.
TEST(ExprErrors, MalformedTextsAreInvalidArgument) {
    // The list mixes broken syntax, unknown names, wrong argument counts and impossible literals:
    // 0d20241301 has month 13 and {^2024-02-30} names a day that does not exist. Date literals are
    // thus validated while compiling.
    const char16_t* const kTexts[] = {
        u"", u"   ", u"1 +", u"(1 + 2", u"1 + 2)", u"\"abc", u"[abc", u"'abc", u"1 2",
        u"Str(", u"Str(1,", u"Str(1 2)", u"Str 1", u"Upper()", u"Str(1, 2, 3, 4)",
        u"NoSuchFunction(1)", u"NOSUCHFIELD", u"LINES->NOSUCH", u"OTHER->NUMERO", u"LINES->",
        u"&macro", u"NUMERO := 5", u"x = ", u"* 3", u".AND. .T.", u".T. .OR.", u"1.AND.",
        u"IIF(.T., 1)", u"RecNo(1)", u"0d2024011", u"0d20241301", u"0dABCDEFGH", u"{^2024-02-30}",
        u"{^2024", u"{2024-01-01}", u"a.", u"@", u"1 ? 2", u"()", u"(,)", u"Str(,)", u"\\",
        u"1 = = 2", u"NUMERO.", u"5 !", u".NOT.",
    };
    for (const char16_t* t : kTexts) {
        const QString text = QString::fromUtf16(t);
        auto tables = expr_test::LinesTable();
        auto e = xbase::Expression::Compile(text, &tables);
        ASSERT_FALSE(e.ok()) << "compiled: " << text.toStdString();
        EXPECT_TRUE(e.status().IsInvalidArgument()) << text.toStdString();
        EXPECT_FALSE(e.status().message().isEmpty());
    }
}

TEST(ExprErrors, MessagesNameThePosition) {
    auto e = xbase::Expression::Compile(QStringLiteral("1 + * 2"), nullptr);
    ASSERT_FALSE(e.ok());
    // Positions count from 1: in "1 + * 2" the unexpected star is the fifth character, at index 4.
    EXPECT_TRUE(e.status().message().contains(QStringLiteral("position 5"))) << e.status().message().toStdString();
    auto f = xbase::Expression::Compile(QStringLiteral("Upper(NOMBRES)"), nullptr);
    ASSERT_FALSE(f.ok());
    EXPECT_TRUE(f.status().message().contains(QStringLiteral("NOMBRES")));
}

// Texts that compile but cannot be evaluated: an evaluation error, never a crash.
TEST(ExprErrors, EvaluationFaultsAreErrors) {
    // Types are checked only when evaluating, so even constant mistakes such as 1 + "a" compile.
    // COMIDA is 3 in LinesTable, which makes NUMERO / (COMIDA - 3) a division by zero that shows
    // only once the field is read. The huge Replicate, Space and PadL lengths must be refused
    // before memory is requested, and 10 ^ 400 is beyond the range of a double.
    const char16_t* const kTexts[] = {
        u"1 / 0", u"5 % 0", u"NUMERO / (COMIDA - 3)", u"1 + \"a\"", u"\"a\" * 2", u"\"a\" < 1",
        u"ALTA < 1", u"ALTA + ALTA", u"1 - ALTA", u".T. + 1", u"-\"a\"", u"+ALTA", u".NOT. 1",
        u"1 .AND. .T.", u".T. .AND. 1", u"IIF(1, 2, 3)", u"Str(\"a\")", u"Str(1, \"a\")",
        u"Str(1, 1000)", u"Upper(1)", u"SubStr(1, 1)", u"Val(1)", u"DToS(\"20240101\")",
        u"Year(1)", u"Len(5)", u"At(1, \"a\")", u"Max(1, \"a\")", u"Max(\"a\", \"b\")",
        u"Replicate(\"ab\", 10^12)", u"Space(10^15)", u"PadL(\"a\", 10^12)", u"10 ^ 400",
        u"(-8) ^ 0.5", u"\"a\" $ 1", u"CToD(5)", u"Round(\"1\", 2)",
    };
    for (const char16_t* t : kTexts) {
        const QString text = QString::fromUtf16(t);
        auto tables = expr_test::LinesTable();
        auto e = xbase::Expression::Compile(text, &tables);
        ASSERT_TRUE(e.ok()) << text.toStdString() << ": " << e.status().message().toStdString();
        auto v = e->Evaluate(tables);
        ASSERT_FALSE(v.ok()) << "evaluated: " << text.toStdString();
        EXPECT_TRUE(v.status().IsInvalidArgument());
        // Evaluation errors quote the whole expression, since by then there may be nothing else to
        // tell the user which text failed.
        EXPECT_TRUE(v.status().message().contains(text)) << v.status().message().toStdString();
    }
}

TEST(ExprErrors, DeepNestingIsRefusedNotOverflowed) {
    // Unclosed parentheses are invalid at any depth; what matters is that a status comes back
    // instead of the stack running out. The minus signs, the .NOT. chain and the long sum are well
    // formed, so their refusal has to come from a limit on depth or size.
    EXPECT_TRUE(ErrorOf(QString(100000, QLatin1Char('(')) + QStringLiteral("1")).IsInvalidArgument());
    EXPECT_TRUE(ErrorOf(QString(100000, QLatin1Char('-')) + QStringLiteral("1")).IsInvalidArgument());
    EXPECT_TRUE(ErrorOf(QStringLiteral(".NOT.").repeated(50000) + QStringLiteral(".T.")).IsInvalidArgument());
    EXPECT_TRUE(ErrorOf(QStringLiteral("1") + QStringLiteral("+1").repeated(100000)).IsInvalidArgument());
    EXPECT_TRUE(ErrorOf(QStringLiteral("Abs(").repeated(50000) + QStringLiteral("1")).IsInvalidArgument());
    // Moderate nesting is fine.
    EXPECT_TRUE(ErrorOf(QString(50, QLatin1Char('(')) + QStringLiteral("1") + QString(50, QLatin1Char(')'))).ok());
    // The limit must leave room for long but plausible sums: this one has 300 additions.
    EXPECT_TRUE(ErrorOf(QStringLiteral("1") + QStringLiteral("+1").repeated(300)).ok());
}

TEST(ExprErrors, GarbledInputNeverCrashes) {
    // Pieces of the language shuffled into random texts; each must compile or fail cleanly,
    // and whatever compiles must evaluate or fail cleanly.
    const QStringList pieces = {
        QStringLiteral("("), QStringLiteral(")"), QStringLiteral(","), QStringLiteral("+"),
        QStringLiteral("-"), QStringLiteral("*"), QStringLiteral("/"), QStringLiteral("%"),
        QStringLiteral("^"), QStringLiteral("="), QStringLiteral("=="), QStringLiteral("$"),
        QStringLiteral("<"), QStringLiteral(">="), QStringLiteral("#"), QStringLiteral(".AND."),
        QStringLiteral(".OR."), QStringLiteral(".NOT."), QStringLiteral("!"), QStringLiteral("1"),
        QStringLiteral("0"), QStringLiteral("2.5"), QStringLiteral("\"ab\""), QStringLiteral("''"),
        QStringLiteral(".T."), QStringLiteral("0d20240101"), QStringLiteral("{}"),
        QStringLiteral("NUMERO"), QStringLiteral("UNIDAD"), QStringLiteral("ALTA"),
        QStringLiteral("LINES->"), QStringLiteral("LINES."), QStringLiteral("Str("),
        QStringLiteral("SubStr("), QStringLiteral("IIF("), QStringLiteral("Upper("),
        QStringLiteral("PadL("), QStringLiteral("Replicate("), QStringLiteral("Val("),
        QStringLiteral("CToD("), QStringLiteral("RecNo()"), QStringLiteral(" "),
        QStringLiteral("\""), QStringLiteral("["), QStringLiteral("{^"), QStringLiteral("."),
        QStringLiteral("-1"), QStringLiteral("1e9"), QStringLiteral("Space("),
    };
    // The seed is fixed and mt19937 gives the same sequence on each platform, so a failing text
    // comes up again on the next run.
    std::mt19937 rng(20240101);
    int compiled = 0;
    for (int i = 0; i < 20000; ++i) {
        QString text;
        const int n = 1 + int(rng() % 12);
        for (int k = 0; k < n; ++k) text += pieces[int(rng() % pieces.size())];
        // About one text in four gets one character overwritten with a code below 0x300, which
        // brings in control characters and letters outside the language's pieces.
        if (rng() % 4 == 0 && !text.isEmpty()) text[int(rng() % text.size())] = QChar(char16_t(rng() % 0x300));
        auto tables = expr_test::LinesTable();
        auto e = xbase::Expression::Compile(text, &tables);
        if (!e.ok()) {
            ASSERT_TRUE(e.status().IsInvalidArgument()) << text.toStdString();
            continue;
        }
        ++compiled;
        auto v = e->Evaluate(tables);
        if (!v.ok()) {
            ASSERT_TRUE(v.status().IsInvalidArgument()) << text.toStdString();
        }
    }
    // Guards the test itself: if nearly all the texts were refused, Evaluate would hardly be
    // exercised.
    EXPECT_GT(compiled, 100);
}

// Compile refuses an empty text, so an empty Expression comes from default construction.
// Evaluating it must give an error, as there is no tree to run.
TEST(ExprErrors, EmptyExpressionEvaluatesToAnError) {
    xbase::Expression e;
    EXPECT_TRUE(e.isEmpty());
    expr_test::FakeTables none;
    EXPECT_FALSE(e.Evaluate(none).ok());
}

}  // namespace
