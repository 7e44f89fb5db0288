/*
 * Checks the evaluator for expressions that may see only the variables handed to them and a
 * permitted set of functions. A sample set of variables serves both tests: one evaluates texts
 * that stay within those bounds, the other expects an error result from texts that step outside
 * them or cannot be computed. The quantity functions are registered before either evaluates
 * anything.
 */
#include <gtest/gtest.h>

#include "data/lookup_lists.h"
#include "data/quantities_registration.h"
#include "data/read_only_expression.h"
#include "platform/xbase/expression.h"

namespace {

// Names are stored in mixed case because lookup ignores case. The quote, bracket and plus sign
// inside the text value would break an expression if the value were pasted into its source; it has
// to come back unchanged as data.
ExpressionVariables Sample() {
    ExpressionVariables v;
    v.Set(QStringLiteral("clave"), xbase::Value(5.0));
    v.Set(QStringLiteral("Nombre"), xbase::Value(QStringLiteral("Ana \"B\")+")));
    v.Set(QStringLiteral("FECHA"), xbase::Value(QDate(2024, 1, 31)));
    return v;
}

TEST(ReadOnlyExpression, ReadsVariablesAndTheProgramsFunctions) {
    // FCANTIDAD and FCANTCARACTER below are found by name, so they must be registered by now.
    RegisterQuantityFunctions();
    const ExpressionVariables v = Sample();
    struct Case {
        const char* text;
        xbase::Value expected;
    };
    const Case cases[] = {
        {"CLAVE", xbase::Value(5.0)},
        {"clave * 2 + 1", xbase::Value(11.0)},
        {"DTOS(fecha)", xbase::Value(QStringLiteral("20240131"))},
        {"nombre", xbase::Value(QStringLiteral("Ana \"B\")+"))},
        {"UPPER(LEFT(NOMBRE, 3))", xbase::Value(QStringLiteral("ANA"))},
        {"FCANTCARACTER(FCANTIDAD('1 1/2'))", xbase::Value(QStringLiteral("1 1/2"))},
        {"IIF(CLAVE > 3, 'grande', 'chica')", xbase::Value(QStringLiteral("grande"))},
    };
    for (const Case& c : cases) {
        auto result = EvaluateReadOnly(QString::fromUtf8(c.text), v);
        ASSERT_TRUE(result.ok()) << c.text << ": " << result.status().message().toStdString();
        EXPECT_EQ(*result, c.expected) << c.text;
    }
}

TEST(ReadOnlyExpression, RefusesWhatReachesBeyondItsValues) {
    RegisterQuantityFunctions();
    // A function the program registers for other uses is not reachable from here.
    xbase::RegisterFunction(QStringLiteral("TOMANUMERO"), 0, 0,
                            [](std::span<const xbase::Value>) -> core::Result<xbase::Value> {
                                // Reaching this body fails the test even if an error came back
                                // afterwards: the refusal must come before the call, because a
                                // function may have effects that an error cannot undo.
                                ADD_FAILURE() << "called";
                                return xbase::Value(1.0);
                            });
    const ExpressionVariables v = Sample();
    struct Case {
        const char* text;
        const char* message;  // part of the refusal
    };
    // TOMANUMERO is registered, so its message says "not allowed" rather than unknown, which shows
    // that being registered does not grant access. The alias in ingred->CLAVE is not dropped
    // either, although CLAVE alone is a known variable.
    const Case cases[] = {
        {"OTRA + 1", "Unknown name OTRA"},
        {"ingred->CLAVE", "Unknown name ingred->CLAVE"},
        {"TOMANUMERO()", "Function TOMANUMERO is not allowed here"},
        {"&NOMBRE", ""},
        {"CLAVE := 3", ""},
        {"CLAVE / 0", ""},
        {"GETENV('HOME')", ""},
    };
    for (const Case& c : cases) {
        auto result = EvaluateReadOnly(QString::fromUtf8(c.text), v);
        ASSERT_FALSE(result.ok()) << c.text;
        EXPECT_TRUE(result.status().message().contains(QString::fromUtf8(c.message)))
            << c.text << ": " << result.status().message().toStdString();
    }
}

}  // namespace
