/*
 * Pins the arithmetic of purchase units with tables of cases: what a unit weighs in grams, how
 * many base units it contains, and what 100 edible grams cost. The weight feeds the price, so the
 * last test also asks for the weight to tell a unit that cannot be weighed from a weight, quantity
 * or edible part of zero. None of the three calculations may notify the user; each case runs with
 * its own recorder, which must stay empty.
 */
#include <gtest/gtest.h>

#include "platform/notify/notifier.h"
#include "purchasing/core/purchase_units.h"
#include "test_support.h"

namespace {

// The order of the rules matters where two could apply. A "taza" bought for a base of "taza"
// weighs the ingredient's own 230 g, and only for another base does it weigh the standard 240 g.
TEST(PESOUN, WeighsAPurchaseUnitByTheFirstRuleThatApplies) {
    struct Case {
        const char* name;
        QString unit;
        QString base;
        double unitWeight;
        double content;
        double grams;
        // True when no weight can be given. The grams of such a case are 0, because that is what
        // the check falls back to.
        bool box;
    };
    const QString kBox = PurchaseUnitWeightMessage();
    // A package weighs its content times the weight of one base unit: 12 × 50 = 600 g. Names are
    // compared with trailing blanks ignored but with case kept, so "Litro" is weighed by its
    // content, 2 × 50 = 100 g. Two blank units do not count as equal.
    const Case cases[] = {
        {"kilogram of pieces", QStringLiteral("Kg"), QStringLiteral("pieza"), 200, 0, 1000, false},
        {"lower-case kilogram", QStringLiteral("kg"), QStringLiteral("pieza"), 200, 0, 1000, false},
        {"litre", QStringLiteral("litro"), QStringLiteral("pieza"), 200, 0, 1000, false},
        {"gram of grams", QStringLiteral("g"), QStringLiteral("g"), 1, 0, 1, false},
        {"millilitre", QStringLiteral("ml"), QStringLiteral("taza"), 230, 0, 1, false},
        {"unit equal to the base", QStringLiteral("pieza"), QStringLiteral("pieza"), 50, 0, 50,
         false},
        {"trailing blanks as stored", QStringLiteral("pieza           "),
         QStringLiteral("pieza           "), 50, 0, 50, false},
        {"package by its content", QStringLiteral("paquete"), QStringLiteral("pieza"), 50, 12, 600,
         false},
        {"package without content", QStringLiteral("paquete"), QStringLiteral("pieza"), 50, 0, 0,
         true},
        {"capital Litro is no litre", QStringLiteral("Litro"), QStringLiteral("pieza"), 50, 0, 0,
         true},
        {"capital Litro by its content", QStringLiteral("Litro"), QStringLiteral("pieza"), 50, 2,
         100, false},
        {"household measure", QStringLiteral("taza"), QStringLiteral("pieza"), 50, 0, 240, false},
        {"base before the measures", QStringLiteral("taza"), QStringLiteral("taza"), 230, 0, 230,
         false},
        {"spoon", QStringLiteral("cucharada"), QStringLiteral("pieza"), 50, 0, 15, false},
        {"piece without weight, with content", QStringLiteral("paquete"), QStringLiteral("pieza"),
         0, 12, 0, false},
        {"g is no member of Kg's list", QStringLiteral("K"), QStringLiteral("pieza"), 50, 0, 0,
         true},
        {"empty unit matches no base", QString(), QString(), 50, 0, 0, true},
        {"blank unit matches no base", QStringLiteral("   "), QStringLiteral("  "), 50, 0, 0, true},
    };
    for (const Case& c : cases) {
        // A unit that cannot be weighed is an answer: the price window shows kBox, nobody here.
        notify::RecordingNotifier notifier;
        const std::optional<double> grams = PESOUN(c.unit, c.base, c.unitWeight, c.content);
        // Checked apart from the grams because value_or(0) hides the difference between no weight
        // and a weight of 0, which is what a package of 12 weightless pieces has.
        EXPECT_EQ(!grams.has_value(), c.box) << c.name;
        EXPECT_DOUBLE_EQ(grams.value_or(0), c.grams) << c.name;
        EXPECT_TRUE(notifier.texts().isEmpty()) << c.name;
    }
    // The blank at the end of the message is part of what is checked.
    EXPECT_TRUE(kBox.endsWith(QStringLiteral("contenido ")));
}

// The base comes first here and the purchase unit second, the reverse of PESOUN. Both are strings,
// so swapped arguments would compile and give a wrong content.
TEST(PurchaseContent, FillsTheContentOnlyForUnitsItKnows) {
    struct Case {
        const char* name;
        QString base;
        QString purchase;
        double unitWeight;
        double stored;  // as the two-decimal field keeps it
    };
    // The content is 1000 g over the weight of one base unit. The ingredient's own weight goes
    // first, so a kilo of 185 g cups is 5.41, and a household measure without one uses its
    // standard weight, 1000 / 240 = 4.17. A piece has no standard weight, so a weight of 0 gives 0
    // and not a division by zero. "Litro" is known here, though PESOUN does not take it for a
    // litre.
    const Case cases[] = {
        {"kilogram of grams", QStringLiteral("g"), QStringLiteral("Kg"), 1, 1000},
        {"Litro of millilitres", QStringLiteral("ml"), QStringLiteral("Litro"), 1, 1000},
        {"kilogram of 200 g pieces", QStringLiteral("pieza"), QStringLiteral("Kg"), 200, 5},
        // The ingredient's own weight of its unit, as its recipes weigh it (rice: 185 g a cup).
        {"kilogram of cups by their own weight", QStringLiteral("taza"), QStringLiteral("Kg"), 185,
         5.41},
        {"litre of cups without a weight", QStringLiteral("taza"), QStringLiteral("litro"), 0, 4.17},
        {"litre of teaspoons", QStringLiteral("cucharadita"), QStringLiteral("litro"), 5, 200},
        {"litre of spoons", QStringLiteral("cucharada"), QStringLiteral("kg"), 15, 66.67},
        {"litre of glasses", QStringLiteral("vaso"), QStringLiteral("litro"), 0, 3.33},
        {"litre of wine glasses", QStringLiteral("copa"), QStringLiteral("litro"), 0, 6.67},
        {"litre of glasses of their own weight", QStringLiteral("vaso"), QStringLiteral("litro"),
         250, 4},
        {"package of pieces", QStringLiteral("pieza"), QStringLiteral("paquete"), 50, 0},
        {"same unit", QStringLiteral("g"), QStringLiteral("g"), 1, 1},
        {"same unit with blanks", QStringLiteral("pieza   "), QStringLiteral("pieza"), 50, 1},
        {"empty purchase unit", QStringLiteral("g"), QString(), 1, 0},
        {"empty purchase unit and base", QString(), QStringLiteral("   "), 1, 0},
        {"gram of pieces", QStringLiteral("pieza"), QStringLiteral("g"), 200, 0},
        {"kilogram of weightless pieces", QStringLiteral("pieza"), QStringLiteral("Kg"), 0, 0},
    };
    for (const Case& c : cases) {
        // A fresh recorder for each case keeps a message from one case from being counted against
        // the next.
        notify::RecordingNotifier notifier;
        EXPECT_DOUBLE_EQ(RoundContent(PurchaseContent(c.base, c.purchase, c.unitWeight)), c.stored)
            << c.name;
        EXPECT_TRUE(notifier.texts().isEmpty()) << c.name;
    }
    // The calculation itself does not round; only RoundContent does. The rounded 4.17 cups would
    // stand for 1000.8 g.
    EXPECT_DOUBLE_EQ(PurchaseContent(QStringLiteral("taza"), QStringLiteral("litro"), 0),
                     1000.0 / 240);
    EXPECT_DOUBLE_EQ(PurchaseContent(QStringLiteral("taza"), QStringLiteral("Kg"), 185),
                     1000.0 / 185);
}

// The price is divided by quantity × grams per unit × edible part and multiplied by 100. For 12
// pieces of 50 g at 90 % that is 60 / 540 × 100, kept to four decimals as 11.1111.
TEST(PricePer100g, DividesThePriceByTheEdibleGramsItBuys) {
    struct Case {
        const char* name;
        double price, quantity;
        QString unit, base;
        double unitWeight, content, edible;
        std::optional<double> per100;  // nothing: no price per 100 g can be worked out
        // Tells the two kinds of missing price apart: true when the unit has no weight at all,
        // false when a weight is known but the edible grams come to zero.
        bool unweighed;
    };
    // The last three cases would each divide by zero, through the weight, the edible part or the
    // quantity, and must give nothing instead of infinity.
    const Case cases[] = {
        {"2 Kg, 80 % edible", 50, 2, QStringLiteral("Kg"), QStringLiteral("g"), 1, 0, 0.8, 3.125,
         false},
        {"12 pieces of 50 g, 90 % edible", 60, 12, QStringLiteral("pieza"), QStringLiteral("pieza"),
         50, 0, 0.9, 11.1111, false},
        {"a package by its content", 30, 1, QStringLiteral("paquete"), QStringLiteral("pieza"), 50,
         12, 1, 5, false},
        // 50 eggs of 44 g, 88 % edible, for 36.00: 36 over 1,936 edible grams.
        {"a pack of eggs", 36, 1, QStringLiteral("paquete"), QStringLiteral("pieza"), 44, 50, 0.88,
         1.8595, false},
        // The price is never taken for the price of 100 g of an unknown weight.
        {"a unit that cannot be weighed", 42.5, 3, QStringLiteral("caja"), QStringLiteral("pieza"),
         50, 0, 1, std::nullopt, true},
        {"a pack without its content", 36, 1, QStringLiteral("paquete"), QStringLiteral("pieza"),
         44, 0, 0.88, std::nullopt, true},
        {"a piece that weighs nothing", 5, 1, QStringLiteral("pieza"), QStringLiteral("pieza"), 0,
         0, 1, std::nullopt, false},
        {"no edible part", 10, 1, QStringLiteral("Kg"), QStringLiteral("g"), 1, 0, 0, std::nullopt,
         false},
        {"no quantity", 10, 0, QStringLiteral("Kg"), QStringLiteral("g"), 1, 0, 1, std::nullopt,
         false},
    };
    for (const Case& c : cases) {
        notify::RecordingNotifier notifier;
        const std::optional<double> per100 =
            PricePer100g(c.price, c.quantity, c.unit, c.base, c.unitWeight, c.content, c.edible);
        // ASSERT ends the test here on a mismatch, as the comparison below reads both optionals
        // and an empty one must not be dereferenced.
        ASSERT_EQ(per100.has_value(), c.per100.has_value()) << c.name;
        if (per100) {
            EXPECT_DOUBLE_EQ(*per100, *c.per100) << c.name;
        }
        // The price window tells a unit that cannot be weighed; the price rule tells nobody.
        EXPECT_TRUE(notifier.texts().isEmpty()) << c.name;
        // A piece of 0 g is weighed, with 0 as its answer, and still has no price per 100 g, so a
        // missing price alone does not prove an unknown unit.
        EXPECT_EQ(!PESOUN(c.unit, c.base, c.unitWeight, c.content).has_value(), c.unweighed)
            << c.name;
    }
}

}  // namespace
