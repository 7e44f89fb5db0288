/*
 * Checks how text typed as a number of diners is read: halves round up (12.5 gives 13), unreadable
 * or negative text gives 0, and 999999 is the ceiling.
 */
#include "menus/common/core/meal_diners.h"

#include <gtest/gtest.h>

namespace {

TEST(DinersFromText, WholeNumbersWithinTheField) {
    const std::pair<const char*, int> cases[] = {
        {"120", 120},   {" 7 ", 7},      {"12.5", 13},         {"12.4", 12}, {"0.5", 1},
        {"abc", 0},     {"", 0},         {"-5", 0},            {"999999", 999999},
        {"1234567", 999999},
    };
    for (const auto& [text, diners] : cases) {
        EXPECT_EQ(DinersFromText(QString::fromLatin1(text)), diners) << text;
    }
}

}  // namespace
