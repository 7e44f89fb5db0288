#include <gtest/gtest.h>

#include "constant_expression.h"
#include "started_program.h"

namespace {

// Report files call the program's own functions by name; the started program knows them,
// and GETCATEGORIA reads the category list the main window loaded.
TEST(AppFunctions, ReportExpressionsCallTheProgramsFunctionsOnceStarted) {
    StartedProgram program;
    program.Start();
    struct Case {
        const char* text;
        const char* shown;
    };
    for (const Case& c :
         {Case{"Trim(GETCATEGORIA(1))", "Sopas"}, Case{"REDONDO(1, 4, 2)", "0.25%"},
          Case{"Str(VALOR('4'), 1)", "4"}, Case{"Str(VALORF('12.5'), 4, 1)", "12.5"}}) {
        EXPECT_EQ(testing_support::EvaluateConstant(QString::fromLatin1(c.text)).string(),
                  QString::fromLatin1(c.shown))
            << c.text;
    }
    program.End();
}

}  // namespace
