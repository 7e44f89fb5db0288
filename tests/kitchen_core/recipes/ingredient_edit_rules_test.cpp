#include <map>

#include <gtest/gtest.h>

#include "data/fixed_lists.h"
#include "platform/xbase/number_text.h"
#include "recipes/core/ingredient_edit_rules.h"

namespace {

using xbase::Value;

// A record as a map of field positions; fields not set read as 0 (numbers) or "" (field 45,
// 46).
struct Record {
    std::map<int, Value> fields;
    Value operator()(int f) const {
        auto it = fields.find(f);
        if (it != fields.end()) return it->second;
        return (f == 45 || f == 46) ? Value(QString()) : Value(0.0);
    }
};

FieldWrites Writes(int field, const Value& entered, const Record& record) {
    return IngredientEditWrites(field, entered, record, ExchangeGroupList());
}

TEST(IngredientWeightRule, RecomputesGrossAndEdibleGramsFromTheEnteredValue) {
    const Record r{{{7, 120.0}, {5, 2.0}, {8, 0.85}}};
    struct Case {
        const char* name;
        int field;
        double entered;
        double gross, net;
    } cases[] = {
        {"edible fraction", 8, 0.50, 240.0, 120.0},
        {"quantity", 5, 1.5, 180.0, 153.0},
        {"unit weight", 7, 33.333, 66.666, 56.666},  // 3 decimals, half away from zero
        {"zero weight", 7, 0.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Writes(c.field, c.entered, r),
                  (FieldWrites{{9, c.gross}, {10, c.net}}))
            << c.name;
    }
    // Quantity 1.5 on the record whose fraction was already 0.50.
    const Record half{{{7, 120.0}, {5, 2.0}, {8, 0.5}}};
    EXPECT_EQ(Writes(5, 1.5, half), (FieldWrites{{9, 180.0}, {10, 90.0}}));
}

TEST(IngredientExchangeRule, ChoosingAGroupTakesTheRecordsNutrient) {
    const Record r{{{19, 30.0}, {13, 21.0}, {52, 1.5}}};
    EXPECT_EQ(Writes(45, Value(QStringLiteral("Cereal")), r),
              (FieldWrites{{46, QStringLiteral(" 19")}, {47, 30.0}, {48, 15}, {49, 2.0},
                           {53, 2.0}}));
    EXPECT_EQ(Writes(45, Value(QStringLiteral("Carne")), r),
              (FieldWrites{{46, QStringLiteral(" 13")}, {47, 21.0}, {48, 7}, {49, 3.0},
                           {52, 3.0}}));
    // "Libre" only names its (empty) nutrient field; 47 to 61 stay.
    EXPECT_EQ(Writes(45, Value(QStringLiteral("Libre")), r),
              (FieldWrites{{46, QStringLiteral("  0")}}));
    // A group the list does not hold, or none: nothing.
    EXPECT_TRUE(Writes(45, Value(QStringLiteral("Postres")), r).empty());
    EXPECT_TRUE(Writes(45, Value(QString()), r).empty());
    // Exchanges round to 2 decimals.
    const Record fat{{{14, 12.34}}};
    EXPECT_EQ(Writes(45, Value(QStringLiteral("Grasas")), fat),
              (FieldWrites{{46, QStringLiteral(" 14")}, {47, 12.34}, {48, 5}, {49, 2.47},
                           {56, 2.47}}));
}

TEST(IngredientExchangeRule, EditingTheGroupsNutrientRecomputesTheExchanges) {
    Record r{{{45, QStringLiteral("Cereal              ")}, {46, QStringLiteral(" 19")},
              {19, 30.0}, {47, 30.0}, {49, 2.0}, {53, 2.0}}};
    EXPECT_EQ(Writes(19, 45.0, r),
              (FieldWrites{{46, QStringLiteral(" 19")}, {47, 45.0}, {48, 15}, {49, 3.0},
                           {53, 3.0}}));
    // A nutrient typed as 0 gives no exchanges (not the old amount).
    EXPECT_EQ(Writes(19, 0.0, r),
              (FieldWrites{{46, QStringLiteral(" 19")}, {47, 0.0}, {48, 15}, {49, 0.0},
                           {53, 0.0}}));
    // Another nutrient, or a field outside both rules: nothing.
    EXPECT_TRUE(Writes(13, 10.0, r).empty());
    EXPECT_TRUE(Writes(11, 100.0, r).empty());
    EXPECT_TRUE(Writes(3, Value(QStringLiteral("Pan")), r).empty());
}

}  // namespace
