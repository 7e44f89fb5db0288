/*
 * Pins the built-in lists and the arithmetic of the counters, without a data folder or an open
 * table. The list tests compare texts, numbers and order with literals written out here, so a
 * change to a list has to be repeated in them. The counter tests work on the rule of each counter:
 * its field, the range its numbers may take, and the floor it may not fall below.
 */
#include <gtest/gtest.h>

#include "data/counter_rules.h"
#include "data/fixed_lists.h"

namespace {

// The literals hold UTF-8 bytes, so accented entries such as "porción" need fromUtf8 to compare
// equal.
QStringList Utf8List(std::initializer_list<const char*> texts) {
    QStringList out;
    for (const char* t : texts) out << QString::fromUtf8(t);
    return out;
}

TEST(FixedLists, UnitsAreTheTwentyOneMeasuresInPickOrder) {
    // The comparison covers order and letter case: "Kg" has a capital while "g" and "ml" have
    // none.
    EXPECT_EQ(UnitList(),
              Utf8List({"copa", "cucharada", "cucharadita", "diente", "g", "Kg", "litro", "ml",
                        "lata", "pieza", "paquete", "porción", "rebanada", "taza", "onza",
                        "pizca", "manojo", "ración", "rama", "sobre", "vaso"}));
}

TEST(FixedLists, ExchangeGroupsFollowTheFoodGroups) {
    const QList<ExchangeGroup> groups = ExchangeGroupList();
    const QList<ExchangeGroup> expected{
        {QString::fromUtf8("Azúcares"), 10, 19, 50}, {QStringLiteral("Carne"), 7, 13, 52},
        {QStringLiteral("Cereal"), 15, 19, 53},      {QStringLiteral("Etanol"), 20, 44, 54},
        {QStringLiteral("Frutas"), 15, 19, 55},      {QStringLiteral("Grasas"), 5, 14, 56},
        {QStringLiteral("Leche"), 9, 13, 58},        {QStringLiteral("Leguminosas"), 8, 13, 60},
        {QStringLiteral("Libre"), 0, 0, 0},          {QStringLiteral("Verduras"), 4, 19, 61},
    };
    EXPECT_EQ(groups, expected);
    QStringList names;
    // The names come from the expected rows, not from the returned groups, so FoodGroupList is
    // held to the literals even if both lists went wrong together.
    for (const ExchangeGroup& g : expected) names << g.name;
    EXPECT_EQ(FoodGroupList(), names);
}

TEST(FixedLists, NutrientGridCaptionsBreakLinesWithCrLf) {
    const QStringList captions = NutrientGridCaptions();
    // An ASSERT, because the loop below indexes up to captions[46] and a shorter list would be
    // read past its end.
    ASSERT_EQ(captions.size(), 47);
    struct Case {
        int column;  // 1-based
        const char* caption;
    };
    const Case cases[] = {
        {1, "Número"},
        {2, "Nombre"},
        {3, "Energía\r\nKcal"},
        {4, "% Proteína"},
        {10, "Equivalentes\r\nAzúcar"},
        {18, "Equivalentes\r\nVerduras"},
        {22, "A.Grasos\r\nMonoinsa-\r\nturados (g)"},
        {28, "Líquidos\r\n(ml)"},
        {34, "Vitamina C\r\nA.Ascórbico\r\n(mg)"},
        {35, "Acido\r\nFólico\r\n(mcg)"},
        {44, "Fósforo\r\n(mg)"},
        {47, "Etanol\r\n(g)"},
    };
    for (const Case& c : cases) {
        // Column 1 is captions[0] and column 47 is captions[46].
        EXPECT_EQ(captions[c.column - 1], QString::fromUtf8(c.caption)) << c.column;
    }
}

TEST(FixedLists, GridWidthsAreThirtyThenOneSeventyThenEightyFive) {
    const QList<int> widths = NutrientGridWidths();
    // One width for each of the 47 captions; together they make 30 + 170 + 45 * 85 = 4025.
    ASSERT_EQ(widths.size(), 47);
    EXPECT_EQ(widths[0], 30);
    EXPECT_EQ(widths[1], 170);
    for (int i = 2; i < 47; ++i) EXPECT_EQ(widths[i], 85) << i;
}

TEST(CounterRules, NextNumberStaysInsideKeyRangeAndFieldWidth) {
    struct Case {
        Counter counter;
        qint64 stored;
        // Zero is free to mean a refusal because a taken number is at least 1: even a stored 0
        // gives 1.
        qint64 next;  // 0: refused
    };
    // The rows sit at the edges of each range. For ingredients 39998 still gives 39999, but 39999
    // is refused, as 40000 lies outside their keys. Supplier and menu numbers end at 999999, week
    // numbers at 99999.
    const Case cases[] = {
        {Counter::kIngred, 20000, 20001},  {Counter::kIngred, 39998, 39999},
        {Counter::kIngred, 39999, 0},      {Counter::kReceta, 40000, 40001},
        {Counter::kReceta, 9999998, 9999999}, {Counter::kReceta, 9999999, 0},
        {Counter::kProv, 1, 2},            {Counter::kProv, 999999, 0},
        {Counter::kMenu, 0, 1},            {Counter::kMenu, 999999, 0},
        {Counter::kSemana, 0, 1},          {Counter::kSemana, 99998, 99999},
        {Counter::kSemana, 99999, 0},
    };
    for (const Case& c : cases) {
        const CounterRule& rule = CounterRuleOf(c.counter);
        SCOPED_TRACE(rule.field.toStdString() + " " + std::to_string(c.stored));
        const core::Result<qint64> next = NextCounterNumber(rule, c.stored);
        if (c.next == 0) {
            ASSERT_FALSE(next.ok());
            EXPECT_TRUE(next.status().IsOutOfRange());
            // The message has to name the field, so that whoever reads it knows which counter ran
            // out.
            EXPECT_TRUE(next.status().message().contains(rule.field));
        } else {
            ASSERT_TRUE(next.ok());
            EXPECT_EQ(next.value(), c.next);
        }
    }
}

TEST(CounterRules, FloorNeverGoesBelowStoredFirstStartOrLargestKey) {
    const CounterRule& ingred = CounterRuleOf(Counter::kIngred);
    // The floor is the greatest of the first-start value and the two numbers passed: 0 and 0 give
    // 20000, while 20010 and 20500 give 20500.
    EXPECT_EQ(CounterFloor(ingred, 0, 0), 20000);
    EXPECT_EQ(CounterFloor(ingred, 20010, 20005), 20010);
    EXPECT_EQ(CounterFloor(ingred, 20010, 20500), 20500);
    // A floor of 1 makes 2 the first supplier number taken.
    EXPECT_EQ(CounterFloor(CounterRuleOf(Counter::kProv), 0, 0), 1);
    EXPECT_EQ(CounterFloor(CounterRuleOf(Counter::kSemana), 0, 0), 0);
    EXPECT_TRUE(CounterOwnsKey(ingred, 39999));
    // Were 40001 counted as an ingredient key, the floor would rise past 39999 and each further
    // ingredient number would be refused.
    EXPECT_FALSE(CounterOwnsKey(ingred, 40001));  // recipes share Personal.DBF
    EXPECT_TRUE(CounterOwnsKey(CounterRuleOf(Counter::kReceta), 40001));
}

TEST(CounterRules, FieldsAreThoseOfTheGeneralDataRecord) {
    QStringList fields;
    for (const CounterRule& r : CounterRules()) fields << r.field;
    // Order and spelling both count, including the mixed case of "NUMSemana".
    EXPECT_EQ(fields, QStringList({QStringLiteral("NUMPROV"), QStringLiteral("NUMINGRED"),
                                   QStringLiteral("NUMMENU"), QStringLiteral("NUMRECETA"),
                                   QStringLiteral("NUMSemana")}));
}

}  // namespace
