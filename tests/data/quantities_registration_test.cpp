/*
 * Checks that the quantity functions can be called by name from expression text. Registration
 * comes first, then a helper compiles and evaluates each text against a context without real
 * fields, so results depend on literals and functions alone.
 */
#include <gtest/gtest.h>

#include "data/quantities_registration.h"
#include "platform/xbase/expression.h"

namespace {

// Stands in for a table: field reads give an empty value and the position is fixed, since these
// expressions name no field.
class NoFields : public xbase::EvalContext {
public:
    xbase::Value FieldValue(xbase::FieldRef) override { return {}; }
    int64_t RecNo(int) override { return 1; }
    bool Deleted(int) override { return false; }
};

// A compile failure comes back through the same result type as an evaluation failure, so a caller
// sees one error path.
core::Result<xbase::Value> Evaluate(const char* text) {
    auto compiled = xbase::Expression::Compile(QString::fromUtf8(text), nullptr);
    if (!compiled.ok()) return compiled.status();
    NoFields context;
    return compiled->Evaluate(context);
}

TEST(QuantityRegistration, ReportExpressionsCallTheFunctionsByName) {
    // Must run before the lookups and calls below, which find the functions by name in whatever
    // letter case they are written.
    RegisterQuantityFunctions();
    for (const char* name : {"VALOR", "valorf", "Redondo", "fcantidad", "FCantCaracter"}) {
        EXPECT_TRUE(xbase::HasFunction(QString::fromUtf8(name))) << name;
    }
    struct Case {
        const char* text;
        xbase::Value expected;
    };
    const Case cases[] = {
        {"REDONDO(1, 4, 2)", xbase::Value(QStringLiteral("0.25%"))},
        {"redondo(3, 0, 2)", xbase::Value(QStringLiteral("N/A"))},
        {"VALOR('4') + 1", xbase::Value(5)},
        {"VALORF('12.5') * 2", xbase::Value(25)},
        {"VALOR(-3)", xbase::Value(0)},
        {"FCANTIDAD('1 1/2') * 2", xbase::Value(3)},
        {"FCANTCARACTER(2.25)", xbase::Value(QStringLiteral("2 1/4"))},
        {"FCANTCARACTER(FCANTIDAD('3/4'))", xbase::Value(QStringLiteral("3/4"))},
    };
    for (const Case& c : cases) {
        auto result = Evaluate(c.text);
        // Checked before the result is dereferenced; a failure here ends the whole test, so later
        // cases do not run.
        ASSERT_TRUE(result.ok()) << c.text << ": " << result.status().message().toStdString();
        EXPECT_EQ(*result, c.expected) << c.text;
    }
    // A wrong argument is an error of the expression, not a crash.
    EXPECT_FALSE(Evaluate("REDONDO('a', 4, 2)").ok());
    // These three fail on the number of arguments, a number where text is due, and text where a
    // number is due.
    EXPECT_FALSE(Evaluate("REDONDO(1, 4)").ok());
    EXPECT_FALSE(Evaluate("FCANTIDAD(3)").ok());
    EXPECT_FALSE(Evaluate("FCANTCARACTER('3')").ok());
}

}  // namespace
