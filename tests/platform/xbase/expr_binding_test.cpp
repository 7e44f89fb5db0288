/*
 * Checks how names in an expression reach table data and how functions registered by the program
 * join the language. Compiling takes a binder, which turns a name into table and field indexes,
 * and evaluating takes a context, which reads the current values through those indexes; one
 * FakeTables object plays both parts. Functions go into a registry that is reached through free
 * functions and is not reset here, so the tests register names of their own, ending in _TEST.
 */
#include <gtest/gtest.h>

#include "expr_fixture.h"

namespace {

using expr_test::Eval;
using xbase::Expression;
using xbase::Value;

// LINES stays first because a name without an alias resolves against the first table. Both tables
// have a NUMERO, 38 in LINES and 7 here, so picking the wrong table changes the result.
expr_test::FakeTables TwoTables() {
    expr_test::FakeTables t = expr_test::LinesTable();
    expr_test::FakeTable recipes;
    recipes.alias = QStringLiteral("TlRecetasMast");
    recipes.fields = QStringList{QStringLiteral("Campo01"), QStringLiteral("NUMERO")};
    recipes.values = {Value(40001), Value(7)};
    recipes.recNo = 5;
    recipes.deleted = true;
    t.tables.push_back(recipes);
    return t;
}

TEST(ExprBinding, ResolvesAliasesWithoutRegardToCase) {
    auto t = TwoTables();
    EXPECT_EQ(Eval(QStringLiteral("NUMERO"), t), Value(38));
    EXPECT_EQ(Eval(QStringLiteral("numero"), t), Value(38));
    EXPECT_EQ(Eval(QStringLiteral("TLRECETASMAST->NUMERO"), t), Value(7));
    EXPECT_EQ(Eval(QStringLiteral("tlrecetasmast.campo01"), t), Value(40001));
    EXPECT_EQ(Eval(QStringLiteral("TlRecetasMast -> Campo01 + LINES->NUMERO"), t), Value(40039));
    // Neither table is called FIELD and FakeTables::Resolve has no case for it, so this passes
    // only if the compiler itself takes the word to mean the first table.
    EXPECT_EQ(Eval(QStringLiteral("FIELD->NUMERO"), t), Value(38));
    EXPECT_EQ(Eval(QStringLiteral("Str(TlRecetasMast->Campo01,7) + Str(NUMERO,6,0)"), t),
              Value(u"  40001    38"));
}

TEST(ExprBinding, ReadsRecordNumberAndDeletedFlag) {
    auto t = TwoTables();
    // The second table has record number 5 and is marked deleted, so 702 and false show that calls
    // without an alias ask the first table.
    EXPECT_EQ(Eval(QStringLiteral("RecNo()"), t), Value(702));
    EXPECT_EQ(Eval(QStringLiteral("Deleted()"), t), Value(false));
    EXPECT_EQ(Eval(QStringLiteral("Str(RecNo(), 6)"), t), Value(u"   702"));
}

// A null binder is accepted for texts without fields. A field name then fails while compiling,
// before any evaluation.
TEST(ExprBinding, WithoutBinderEveryNameIsUnknown) {
    auto e = Expression::Compile(QStringLiteral("NUMERO + 1"), nullptr);
    ASSERT_FALSE(e.ok());
    EXPECT_TRUE(e.status().message().contains(QStringLiteral("Unknown field NUMERO")));
}

TEST(ExprBinding, CompilesOnceAndEvaluatesPerRecord) {
    auto t = expr_test::LinesTable();
    const QString text = QStringLiteral("Str( NUMERO, 6, 0)+Str( COMIDA, 2)+Str( ORDEN, 2)");
    auto e = Expression::Compile(text, &t);
    ASSERT_TRUE(e.ok());
    EXPECT_EQ(e->text(), text);  // kept verbatim, spacing and all
    EXPECT_FALSE(e->isEmpty());
    const struct {
        int numero, comida, orden;
        const char16_t* key;
    } kRecords[] = {{1, 1, 1, u"     1 1 1"}, {100, 1, 1, u"   100 1 1"}, {5000, 5, 3, u"  5000 5 3"}};
    for (const auto& r : kRecords) {
        // Slots 0 to 2 are NUMERO, COMIDA and ORDEN. Changing them in place stands for moving to
        // another record: the compiled expression keeps references, not values, so 100, 1, 1 gives
        // widths 6, 2 and 2 as "   100 1 1".
        t.tables[0].values[0] = Value(r.numero);
        t.tables[0].values[1] = Value(r.comida);
        t.tables[0].values[2] = Value(r.orden);
        auto v = e->Evaluate(t);
        ASSERT_TRUE(v.ok());
        EXPECT_EQ(*v, Value(r.key));
    }
    // Copies share the compiled tree and evaluate alike.
    const Expression copy = *e;
    // The tables still hold the loop's last record, 5000, 5, 3.
    EXPECT_EQ(*copy.Evaluate(t), Value(u"  5000 5 3"));
}

TEST(ExprFunctions, ProgramRegistersItsOwn) {
    xbase::RegisterFunction(QStringLiteral("VALORF_TEST"), 1, 1,
                            [](std::span<const Value> a) -> core::Result<Value> {
                                if (a[0].isNumber()) return a[0];
                                if (a[0].isString()) return Value(a[0].string().toDouble());
                                return Value(0);
                            });
    EXPECT_TRUE(xbase::HasFunction(QStringLiteral("valorf_test")));
    EXPECT_TRUE(xbase::HasFunction(QStringLiteral("SUBSTR")));
    EXPECT_FALSE(xbase::HasFunction(QStringLiteral("NOSUCH")));
    // The string goes through the second branch: "12.5" becomes 12.5, and adding 1 gives 13.5. A
    // logical value falls through to 0.
    EXPECT_EQ(Eval(QStringLiteral("ValorF_Test(\"12.5\") + 1")), Value(13.5));
    EXPECT_EQ(Eval(QStringLiteral("VALORF_TEST(.T.)")), Value(0));
    // Argument counts are checked when compiling.
    EXPECT_FALSE(Expression::Compile(QStringLiteral("VALORF_TEST()"), nullptr).ok());
    EXPECT_FALSE(Expression::Compile(QStringLiteral("VALORF_TEST(1, 2)"), nullptr).ok());
}

TEST(ExprFunctions, ARegisteredFunctionMayFail) {
    xbase::RegisterFunction(QStringLiteral("FAILS_TEST"), 0, 2, [](std::span<const Value>) {
        return core::Result<Value>(core::Status::InvalidArgument(QStringLiteral("no weight")));
    });
    const core::Status s = expr_test::ErrorOf(QStringLiteral("1 + FAILS_TEST(1)"));
    EXPECT_TRUE(s.IsInvalidArgument());
    // The evaluator puts the function's name before the function's own message, so the user can
    // tell which call failed.
    EXPECT_TRUE(s.message().contains(QStringLiteral("FAILS_TEST: no weight")));
}

TEST(ExprFunctions, ReplacingAFunctionLeavesCompiledExpressionsAlone) {
    auto make = [](int result) {
        return [result](std::span<const Value>) { return core::Result<Value>(Value(result)); };
    };
    xbase::RegisterFunction(QStringLiteral("REPLACED_TEST"), 0, 0, make(1));
    // The function is bound while compiling. This expression therefore goes on giving 1 after the
    // second registration, which replaces the same entry despite the different case, while a text
    // compiled afterwards gives 2.
    auto before = Expression::Compile(QStringLiteral("REPLACED_TEST()"), nullptr);
    ASSERT_TRUE(before.ok());
    xbase::RegisterFunction(QStringLiteral("replaced_test"), 0, 0, make(2));
    expr_test::FakeTables none;
    EXPECT_EQ(*before->Evaluate(none), Value(1));
    EXPECT_EQ(Eval(QStringLiteral("REPLACED_TEST()")), Value(2));
}

TEST(ExprFunctions, ManyArgumentsReachTheFunction) {
    xbase::RegisterFunction(QStringLiteral("SUM_TEST"), 0, 20, [](std::span<const Value> a) {
        double s = 0;
        for (const Value& v : a) s += v.number();
        return core::Result<Value>(Value(s));
    });
    // No arguments arrive as an empty span, so the sum stays 0; the twelve arguments below add up
    // to 78.
    EXPECT_EQ(Eval(QStringLiteral("SUM_TEST()")), Value(0));
    EXPECT_EQ(Eval(QStringLiteral("SUM_TEST(1,2,3,4,5,6,7,8,9,10,11,12)")), Value(78));
}

}  // namespace
