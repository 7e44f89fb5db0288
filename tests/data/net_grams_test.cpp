/*
 * Checks how a quantity in some unit becomes net grams, given the ingredient's base unit, the
 * weight of one base unit and the edible share. A table of hand-worked cases drives the conversion
 * through one loop, and a second test checks which unit names count as spoon or cup measures. Both
 * tests pass literal values to free functions, so they share no state.
 */
#include <gtest/gtest.h>

#include "data/net_grams.h"

namespace {

TEST(NetGrams, FollowsTheGridRuleForEachKindOfUnit) {
    struct Case {
        const char* name;
        double quantity;
        const char16_t* unit;
        const char16_t* base;
        double unitWeight;
        double edible;
        double expected;
    };
    // A unit equal to the base takes the given weight: 3 * 120 * 0.8 = 288. Between spoons, cups
    // and glasses the base's weight is scaled by a ratio: 2 spoons on a 185 g cup give 2 * 185 /
    // 16 = 23.125. On a base outside that group the measure weighs a fixed amount, so a cup of a
    // piece gives 240 * 0.5 = 120 and the piece's 60 g plays no part.
    const Case cases[] = {
        {"unit is the base unit", 3, u"pieza", u"pieza", 120, 0.8, 288},
        {"base unit compared trimmed and lower-cased", 2, u"Pieza ", u"pieza", 50, 1, 100},
        {"a gram is a gram whatever the base unit weighs", 2, u"g", u"g", 3, 1, 2},
        {"grams of a piece", 150, u"g", u"pieza", 120, 0.9, 135},
        {"millilitres", 250, u"ml", u"vaso", 300, 1, 250},
        {"Kg counts as kilograms", 0.5, u"Kg", u"pieza", 120, 0.9, 450},
        {"litro", 1.5, u"litro", u"taza", 240, 1, 1500},
        {"two cups on a glass base", 2, u"taza", u"vaso", 300, 1, 480},
        {"glass on a cup base", 2, u"vaso", u"taza", 240, 1, 600},
        {"glass on a spoon base: twenty spoons", 1, u"vaso", u"cucharada", 15, 1, 300},
        {"glass on a teaspoon base: sixty", 1, u"vaso", u"cucharadita", 5, 1, 300},
        {"spoon on a glass base: a twentieth", 2, u"cucharada", u"vaso", 300, 1, 30},
        {"teaspoon on a glass base: a sixtieth", 3, u"cucharadita", u"vaso", 300, 1, 15},
        {"two spoons of rice at 185 g a cup", 2, u"cucharada", u"taza", 185, 1, 23.125},
        {"a spoon of what is weighed in grams: 15 g", 1, u"cucharada", u"g", 1, 1, 15},
        {"a cup of what comes by the piece: 240 g", 1, u"taza", u"pieza", 60, 0.5, 120},
        {"copa is a household measure, no cup ratio", 1, u"copa", u"taza", 240, 1, 150},
        {"teaspoons on a spoon base", 3, u"cucharadita", u"cucharada", 15, 1, 15},
        {"teaspoon on a cup base", 1, u"cucharadita", u"taza", 240, 1, 5},
        {"spoon on a teaspoon base", 2, u"cucharada", u"cucharadita", 5, 1, 30},
        {"spoon on a cup base", 1, u"cucharada", u"taza", 240, 1, 15},
        {"cup and a half on a spoon base", 1.5, u"taza", u"cucharada", 15, 1, 360},
        {"cup on a teaspoon base", 1, u"taza", u"cucharadita", 5, 1, 240},
        {"a unit no rule weighs", 1, u"pieza", u"rebanada", 30, 1, 0},
        {"piece on a gram base", 1, u"pieza", u"g", 1, 1, 0},
        {"recipe portions weigh the portion", 2, u"porción", u"Porción", 405, 1, 810},
        {"a spoon cut short is no measure", 1, u"cuchara", u"cucharada", 15, 1, 0},
        {"an empty unit is no measure", 1, u"", u"taza", 240, 1, 0},
        {"a measure inside a longer word is none", 1, u"tazas", u"cucharada", 15, 1, 0},
        {"rounded to 3 decimals", 1, u"cucharadita", u"cucharada", 1, 1, 0.333},
    };
    for (const Case& c : cases) {
        // The comparison tolerates only a few units in the last place, so an unrounded 1/3 would
        // fail against 0.333.
        EXPECT_DOUBLE_EQ(NetGrams(c.quantity, QString::fromUtf16(c.unit),
                                  QString::fromUtf16(c.base), c.unitWeight, c.edible),
                         c.expected)
            << c.name;
    }
}

TEST(NetGrams, KnowsTheFourSpoonAndCupMeasuresByWholeWord) {
    for (const char16_t* unit : {u"cucharada", u"Cucharadita ", u"TAZA", u"vaso"}) {
        EXPECT_TRUE(IsSpoonOrCupMeasure(QString::fromUtf16(unit)));
    }
    // Near misses: cuchara is only the start of cucharada, and taza|vaso joins two valid names,
    // which a search inside a joined list could accept.
    for (const char16_t* unit : {u"", u"cuchara", u"copa", u"taza|vaso", u"g"}) {
        EXPECT_FALSE(IsSpoonOrCupMeasure(QString::fromUtf16(unit)));
    }
}

}  // namespace
