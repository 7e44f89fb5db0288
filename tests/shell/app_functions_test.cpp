#include <gtest/gtest.h>

#include <optional>

#include "platform/xbase/expression.h"
#include "started_program.h"

namespace {

class NoFields : public xbase::Binder {
public:
    std::optional<xbase::FieldRef> Resolve(QStringView, QStringView) const override {
        return std::nullopt;
    }
};

class NoTable : public xbase::EvalContext {
public:
    xbase::Value FieldValue(xbase::FieldRef) override { return {}; }
    int64_t RecNo(int) override { return 0; }
    bool Deleted(int) override { return false; }
};

// Report files call the program's own functions by name; the started program knows them,
// and GETCATEGORIA reads the category list the main window loaded.
TEST(AppFunctions, ReportExpressionsCallTheProgramsFunctionsOnceStarted) {
    StartedProgram program;
    program.Start();
    NoFields binder;
    NoTable ctx;
    struct Case {
        const char* text;
        const char* shown;
    };
    for (const Case& c :
         {Case{"Trim(GETCATEGORIA(1))", "Sopas"}, Case{"REDONDO(1, 4, 2)", "0.25%"},
          Case{"Str(VALOR('4'), 1)", "4"}, Case{"Str(VALORF('12.5'), 4, 1)", "12.5"}}) {
        auto expr = xbase::Expression::Compile(QString::fromLatin1(c.text), &binder);
        ASSERT_TRUE(expr.ok()) << c.text << ": " << expr.status().message().toStdString();
        auto value = expr->Evaluate(ctx);
        ASSERT_TRUE(value.ok()) << c.text;
        EXPECT_EQ(value->string(), QString::fromLatin1(c.shown)) << c.text;
    }
    program.End();
}

}  // namespace
