/*
 * Checks the arithmetic behind the totals without opening a table: the grams of a unit first, then
 * the sum over a list of lines. PESOTEORICO and MeasureGrams know the fixed household measures,
 * UnitFactor adds weight units and the ingredient's own base unit, and SumTotals uses such weights
 * to turn lines into 49 rounded totals. Ingredients come from MapSource, an in-memory source that
 * also records which keys were asked for, so the tests can prove which lines were looked up and
 * where the sum stopped. Failures are returned as a status, and the recording notifiers must stay
 * empty.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "data/net_grams.h"
#include "data/quantities.h"
#include "data/schema.h"
#include "data/totals.h"
#include "data/totals_units.h"
#include "platform/notify/notifier.h"

namespace {

// Ends in a blank, so the upper-cased unit can be appended directly.
const QString kErrorStart = QStringLiteral("No se puede determinar el peso con la unidad indicada ");

// PESOTEORICO and MeasureGrams are asked for the same units, so the two cannot drift apart in
// their grams.
TEST(Pesoteorico, GivesTheFiveMeasuresByExactName) {
    struct Case {
        const char* unit;
        double grams;
    };
    const Case cases[] = {
        {"cucharadita", 5}, {"cucharada", 15}, {"taza", 240}, {"copa", 150}, {"vaso", 300},
    };
    notify::RecordingNotifier notifier;
    for (const Case& c : cases) {
        const core::Result<double> grams =
            PESOTEORICO(QString::fromUtf8(c.unit), QStringLiteral("pieza"));
        ASSERT_TRUE(grams.ok()) << c.unit;
        EXPECT_EQ(grams.value(), c.grams);
        EXPECT_EQ(MeasureGrams(QString::fromUtf8(c.unit)), c.grams);
    }
    EXPECT_TRUE(notifier.entries().empty());
}

// The base unit passed is "Taza", yet the unit "Taza" still fails: the base does not rescue a name
// that is not an exact measure.
TEST(Pesoteorico, AnswersAnyOtherUnitWithItsTextAndTellsNobody) {
    // The comparison is exact: case and blanks count, as the callers pass the unit.
    const char* units[] = {"pieza", "Taza", "taza ", "g", "", "cucharadas"};
    for (const char* unit : units) {
        notify::RecordingNotifier notifier;
        const core::Result<double> grams =
            PESOTEORICO(QString::fromUtf8(unit), QStringLiteral("Taza"));
        ASSERT_FALSE(grams.ok()) << unit;
        EXPECT_TRUE(IsUnitWithoutWeight(grams.status())) << unit;
        // The unit is upper-cased but not trimmed here, so "taza " leaves two blanks before
        // "Favor". UnitFactor trims first and leaves one.
        EXPECT_EQ(grams.status().message(),
                  kErrorStart + QString::fromUtf8(unit).toUpper() +
                      QStringLiteral(u" Favor de substituírla por taza, g, Kg, ml, o litro"));
        // MeasureGrams reports the same miss as an empty optional, without any text.
        EXPECT_FALSE(MeasureGrams(QString::fromUtf8(unit)).has_value()) << unit;
        EXPECT_TRUE(notifier.entries().empty()) << unit;
    }
}

// The 21 units of the unit list, each tried with a base unit of its own and a foreign one.
TEST(UnitFactor, WeighsEveryUnitOfTheUnitList) {
    struct Case {
        const char16_t* unit;
        double withOtherBase;  // base "diente" (unit weight 7); -1 = the unit error
    };
    const Case cases[] = {
        {u"copa", 150},  {u"cucharada", 15}, {u"cucharadita", 5}, {u"diente", 7},
        {u"g", 1},       {u"Kg", 1000},      {u"litro", 1000},     {u"ml", 1},
        {u"lata", -1},   {u"pieza", -1},     {u"paquete", -1},     {u"porción", -1},
        {u"rebanada", -1}, {u"taza", 240},   {u"onza", -1},        {u"pizca", -1},
        {u"manojo", -1}, {u"ración", -1},    {u"rama", -1},        {u"sobre", -1},
        {u"vaso", 300},
    };
    notify::RecordingNotifier notifier;
    for (const Case& c : cases) {
        const QString unit = QString::fromUtf16(c.unit);
        // The unit weight 7 belongs to the base "diente", so only the unit "diente" may return it;
        // taza keeps its 240 and pieza has no weight at all.
        const core::Result<double> other = UnitFactor(unit, QStringLiteral("diente"), 7);
        if (c.withOtherBase < 0) {
            EXPECT_TRUE(!other.ok() && IsUnitWithoutWeight(other.status())) << unit.toStdString();
        } else {
            // The fallback -2 equals no expected value, so an unexpected error fails the
            // comparison instead of passing by chance.
            EXPECT_EQ(other.value_or(-2), c.withOtherBase) << unit.toStdString();
        }
        // As its own base unit, a unit weighs the record's unit weight, unless it is one of
        // the four weight units, which always weigh what they say.
        const bool weightUnit = unit == u"g" || unit == u"ml" || unit == u"Kg" || unit == u"litro";
        // This fixes the order of the rules: weight units come first, then equality with the base
        // unit, then the household measures. A taza whose base is taza therefore weighs 60, not
        // 240.
        const double own = UnitFactor(unit, unit, 60).value_or(-2);
        if (weightUnit) {
            EXPECT_NE(own, 60) << unit.toStdString();
        } else {
            EXPECT_EQ(own, 60) << unit.toStdString();
        }
    }
    EXPECT_TRUE(notifier.entries().empty());
}

// One line has one weight wherever it is weighed: the totals give a spoon or cup line the
// grams the grids show (NetGrams), not the household measure's fixed grams.
TEST(UnitFactor, WeighsASpoonOrCupLineAsTheGridsDo) {
    // When unit and base are both spoons, cups or glasses, the ingredient's own weight is
    // converted by volume. The fixed grams apply only when the base is no such measure.
    struct Case {
        const char* name;
        const char16_t* unit;
        const char16_t* base;
        double unitWeight;
        double expected;
    };
    // The ratios used are 16 spoons to a cup, and 20 spoons, 60 teaspoons or 1.25 cups to a glass.
    // With rice at 185 g a cup, a spoon weighs 185 / 16 = 11.5625 g instead of the fixed 15. A
    // copa is not converted in either direction: it stays at 150 over taza, and taza stays at 240
    // over copa.
    const Case cases[] = {
        {"spoon of rice at 185 g a cup", u"cucharada", u"taza", 185, 185.0 / 16},
        {"cup of oil at 13.6 g a spoon", u"taza", u"cucharada", 13.6, 13.6 * 16},
        {"glass of spoons", u"vaso", u"cucharada", 14, 14 * 20},
        {"glass of teaspoons", u"Vaso", u"cucharadita ", 4, 4 * 60},
        {"teaspoon of a glass", u"cucharadita", u"vaso", 310, 310.0 / 60},
        {"cup of a glass", u"taza", u"vaso", 310, 310 / 1.25},
        {"spoon of a gram ingredient", u"cucharada", u"g", 1, 15},
        {"cup of a piece ingredient", u"taza", u"pieza", 60, 240},
        {"copa of a cup ingredient", u"copa", u"taza", 185, 150},
        {"cup of a copa ingredient", u"taza", u"copa", 120, 240},
    };
    notify::RecordingNotifier notifier;
    for (const Case& c : cases) {
        const QString unit = QString::fromUtf16(c.unit);
        const QString base = QString::fromUtf16(c.base);
        EXPECT_DOUBLE_EQ(UnitFactor(unit, base, c.unitWeight).value_or(-2), c.expected) << c.name;
        // Two units with an edible share of 1 go through NetGrams, which rounds to three decimals:
        // two spoons of that rice give 23.125 g.
        EXPECT_DOUBLE_EQ(NetGrams(2, unit, base, c.unitWeight, 1),
                         RoundDecimals(2 * c.expected, 3))
            << c.name;
    }
    EXPECT_TRUE(notifier.entries().empty());
}

// Both unit and base are trimmed and lower-cased before they are compared, unlike in PESOTEORICO,
// which takes its unit as it comes.
TEST(UnitFactor, ComparesWholeTrimmedLowerCasedNames) {
    struct Case {
        const char* name;
        const char16_t* unit;
        const char16_t* base;
        double expected;  // -1 = the unit error
    };
    // All cases use a unit weight of 60, so a 60 means that the unit matched its base. Two empty
    // or blank names also match each other and give 60, while an empty unit over a real base is an
    // error.
    const Case cases[] = {
        {"Kg with any base", u"Kg", u"pieza", 1000},
        {"KG upper case", u"KG", u"pieza", 1000},
        {"LITRO upper case", u"LITRO", u"pieza", 1000},
        {"g with trailing blanks", u"g    ", u"pieza", 1},
        {"ml with blanks around", u" ml ", u"pieza", 1},
        {"pieza as its own base", u"pieza", u"pieza", 60},
        {"base unit compared without case", u"Pieza  ", u"PIEZA", 60},
        {"taza whatever the ingredient", u"taza", u"pieza", 240},
        {"Taza is lower-cased first", u"Taza", u"pieza", 240},
        {"pieza over taza", u"pieza", u"taza", -1},
        // Parts of the weight names are not units.
        {"l is no unit", u"l", u"pieza", -1},
        {"m is no unit", u"m", u"pieza", -1},
        {"k is no unit", u"k", u"pieza", -1},
        {"g|ml is no unit", u"g|ml", u"pieza", -1},
        {"empty unit over a base", u"", u"pieza", -1},
        {"empty unit over an empty base", u"", u"", 60},
        {"blank unit over a blank base", u"  ", u" ", 60},
    };
    for (const Case& c : cases) {
        notify::RecordingNotifier notifier;
        const QString unit = QString::fromUtf16(c.unit);
        const QString base = QString::fromUtf16(c.base);
        const core::Result<double> grams = UnitFactor(unit, base, 60);
        if (c.expected < 0) {
            EXPECT_TRUE(!grams.ok() && IsUnitWithoutWeight(grams.status())) << c.name;
        } else {
            EXPECT_EQ(grams.value_or(-2), c.expected) << c.name;
        }
        EXPECT_TRUE(notifier.entries().empty()) << c.name;
    }
}

// Only the line's unit appears in the message, trimmed and upper-cased; the base unit is left out.
TEST(UnitFactor, NamesTheTrimmedUnitsInItsAnswer) {
    const core::Result<double> grams =
        UnitFactor(QStringLiteral("Pieza  "), QStringLiteral("TAZA "), 60);
    ASSERT_FALSE(grams.ok());
    EXPECT_EQ(grams.status().message(),
              kErrorStart +
                  QStringLiteral(u"PIEZA Favor de substituírla por taza, g, Kg, ml, o litro"));
}

// Ingredient source held in memory. SumTotals gets two of them, and each keeps its own list of
// requests, which shows how the keys were shared out.
class MapSource : public IngredientSource {
public:
    std::map<double, IngredientFacts> records;
    // Every key requested, in call order and with repeats. A key is noted before its outcome is
    // known, so missing and unreadable records count too.
    std::vector<double> asked;
    std::set<double> unreadable;  // keys whose record cannot be read
    // Has three outcomes: a record, a null pointer with an ok status for an unknown key, and an
    // error for a record that cannot be read. SumTotals skips the line on the second and gives up
    // on the third.
    core::Result<const IngredientFacts*> Find(double key) override {
        asked.push_back(key);
        if (unreadable.count(key) != 0) return core::Status::Corruption(QStringLiteral("dañado"));
        auto it = records.find(key);
        // The pointer refers to the entry inside the map and stays valid until that entry is
        // erased.
        return it == records.end() ? nullptr : static_cast<const IngredientFacts*>(&it->second);
    }
};

// Personal layout decimals: the block as "Personal.DBF" declares it.
TotalsDecimals PersonalDecimals() {
    // Entry i belongs to block position i + 1. The first 34 entries are for fields 11 to 44 and
    // the last 12 for the exchanges in fields 50 to 61. DecimalsFollowThePersonalLayout compares
    // them all with the schema, so a layout change has to be repeated here.
    const std::array<int, kBlockSize> block = {0, 2, 2, 2, 2, 2, 2, 0, 2, 2, 2, 2, 0, 0, 2, 2,
                                               2, 2, 2, 2, 2, 2, 2, 0, 3, 2, 0, 0, 3, 0, 0, 2,
                                               1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    // Adds the decimals of the three totals that follow the block, which come from no field.
    return MakeTotalsDecimals(block);
}

// An ingredient without nutrients, price or liquid flag, so that a test sets only the values it is
// about. One base unit weighs 60 g.
IngredientFacts Plain(double edible = 1) {
    IngredientFacts f;
    f.edible = edible;
    f.unitWeight = 60;
    return f;
}

// The two sources and the decimals for one sum. Fill the records before calling Answer or Sum.
struct Fixture {
    MapSource catalogue;
    MapSource personal;
    TotalsDecimals decimals = PersonalDecimals();
    // Keeps the status, for tests that expect a failure.
    core::Result<Totals> Answer(const std::vector<TotalsLine>& lines, int64_t portions = 1) {
        return SumTotals(lines, catalogue, personal, decimals, portions);
    }
    // The totals, or none when the sum was abandoned.
    Totals Sum(const std::vector<TotalsLine>& lines, int64_t portions = 1) {
        // An abandoned sum becomes an empty vector, while a finished one has 49 entries. Some
        // tests therefore assert the size before they index.
        return Answer(lines, portions).value_or(Totals());
    }
};

TEST(SumTotals, GivesFortyNineZerosForNothingToAdd) {
    Fixture f;
    // The record exists, so the lines below are skipped for their quantity and not for an unknown
    // key.
    f.catalogue.records[10] = Plain();
    const Totals none = f.Sum({});
    EXPECT_EQ(none, Totals(kTotalsSize, 0.0));
    const Totals zeros = f.Sum({{10, 0, QStringLiteral("g"), {}}, {10, -3, QStringLiteral("g"), {}}});
    EXPECT_EQ(zeros, Totals(kTotalsSize, 0.0));
    EXPECT_TRUE(f.catalogue.asked.empty()) << "lines without a quantity are not looked up";
}

// 250 g with an edible share of 0.8 leaves 200 net grams, and 10 g of protein per 100 g then gives
// 20. Nutrients follow the net weight, not the gross one.
TEST(SumTotals, NetWeightAndProteinOfOneLine) {
    Fixture f;
    IngredientFacts facts = Plain(0.8);
    facts.block[2] = 10;  // protein per 100 g, field 13
    f.catalogue.records[10] = facts;
    const Totals t = f.Sum({{10, 250, QStringLiteral("g"), QStringLiteral("pieza")}});
    ASSERT_EQ(t.size(), size_t(kTotalsSize));
    EXPECT_DOUBLE_EQ(t[kNetWeightPosition - 1], 200.0);
    EXPECT_DOUBLE_EQ(t[2], 20.0);
}

// Keys below 20000 go to the catalogue, and 20000 and above to the personal table. Both boundary
// keys are stored in both sources, with different energy, to catch an error of one at the limit.
TEST(SumTotals, RoutesKeysBetweenCatalogueAndPersonal) {
    Fixture f;
    IngredientFacts cat = Plain();
    cat.block[0] = 100;
    IngredientFacts per = Plain();
    per.block[0] = 300;
    f.catalogue.records[19999] = cat;
    f.catalogue.records[20000] = cat;  // would be wrong to find here
    f.personal.records[20000] = per;
    f.personal.records[19999] = per;
    const Totals t = f.Sum({{19999, 100, QStringLiteral("g"), {}},
                            {20000, 100, QStringLiteral("g"), {}},
                            {55555, 100, QStringLiteral("g"), {}}});  // in neither: skipped
    // One request for each line: a key missing from its own source is not tried in the other.
    EXPECT_EQ(f.catalogue.asked, std::vector<double>({19999}));
    EXPECT_EQ(f.personal.asked, std::vector<double>({20000, 55555}));
    // 100 from the catalogue plus 300 from the personal record. The unknown key adds neither
    // energy nor its 100 g of weight.
    EXPECT_DOUBLE_EQ(t[0], 400);
    EXPECT_DOUBLE_EQ(t[kNetWeightPosition - 1], 200);
}

TEST(SumTotals, LiquidsCountOnlyFlaggedIngredients) {
    Fixture f;
    IngredientFacts liquid = Plain();
    liquid.block[1] = 90;  // moisture
    liquid.liquid = true;
    // Copies the moisture and changes only the flag, so nothing else can explain the different
    // result.
    IngredientFacts solid = liquid;
    solid.liquid = false;
    f.catalogue.records[1] = liquid;
    f.catalogue.records[2] = solid;
    // 200 ml count as 200 g, and 90 % moisture makes 180.
    EXPECT_DOUBLE_EQ(f.Sum({{1, 200, QStringLiteral("ml"), {}}})[kLiquidsPosition - 1], 180);
    EXPECT_DOUBLE_EQ(f.Sum({{2, 200, QStringLiteral("ml"), {}}})[kLiquidsPosition - 1], 0);
    // Moisture counts among the nutrients either way.
    EXPECT_DOUBLE_EQ(f.Sum({{2, 200, QStringLiteral("ml"), {}}})[1], 180);
}

TEST(SumTotals, CostFromPricePerHundredGrams) {
    Fixture f;
    IngredientFacts priced = Plain();
    priced.price100 = 12.5;
    f.catalogue.records[1] = priced;
    // 200 g at 12.5 per 100 g cost 25; the price applies to the net weight, here equal to the
    // gross one.
    EXPECT_DOUBLE_EQ(f.Sum({{1, 200, QStringLiteral("g"), {}}})[kCostPosition - 1], 25.0);
}

TEST(SumTotals, DividesByPortionsAndRoundsEachPosition) {
    Fixture f;
    IngredientFacts facts = Plain();
    facts.block[0] = 101;    // energy, 0 decimals
    facts.block[24] = 1.001;  // copper, 3 decimals
    facts.block[32] = 0.3;   // zinc, 1 decimal
    // The line's cost is rounded to 0.0033 before the division, so two portions start from 0.00165
    // and not from 0.001665.
    facts.price100 = 0.00333;
    f.catalogue.records[1] = facts;
    const Totals one = f.Sum({{1, 100, QStringLiteral("g"), {}}}, 1);
    // The same line for two portions: most values are chosen to land on a half after the division,
    // where the rounding direction shows.
    const Totals two = f.Sum({{1, 100, QStringLiteral("g"), {}}}, 2);
    EXPECT_DOUBLE_EQ(one[0], 101);
    EXPECT_DOUBLE_EQ(two[0], 51);  // 50.5 to whole kilocalories, half away from zero
    EXPECT_DOUBLE_EQ(two[24], 0.501);  // 0.5005
    EXPECT_DOUBLE_EQ(two[32], 0.2);    // 0.15
    EXPECT_DOUBLE_EQ(one[kCostPosition - 1], 0.0033);
    EXPECT_DOUBLE_EQ(two[kCostPosition - 1], 0.0017);  // 0.00165
    EXPECT_DOUBLE_EQ(two[kNetWeightPosition - 1], 50);
}

// Rounding each line first makes the total equal the sum of the line values a user can see, at the
// price of losing small amounts: three lines of 0.4 give 0. The net weight, 3 * 40 g, loses
// nothing.
TEST(SumTotals, RoundsEachLineBeforeAdding) {
    Fixture f;
    IngredientFacts facts = Plain();
    facts.block[0] = 1;  // energy, 0 decimals: 0.4 kcal per line rounds to 0
    f.catalogue.records[1] = facts;
    const std::vector<TotalsLine> lines(3, TotalsLine{1, 40, QStringLiteral("g"), {}});
    const Totals t = f.Sum(lines);
    EXPECT_DOUBLE_EQ(t[0], 0);  // not round(1.2) = 1
    EXPECT_DOUBLE_EQ(t[kNetWeightPosition - 1], 120);
}

// A portion count of 0 or less leaves the totals undivided, with no error and no change of sign.
TEST(SumTotals, PortionsBelowOneCountAsOne) {
    Fixture f;
    IngredientFacts facts = Plain();
    facts.block[0] = 100;
    f.catalogue.records[1] = facts;
    for (int64_t portions : {int64_t(0), int64_t(-4)}) {
        const Totals t = f.Sum({{1, 100, QStringLiteral("g"), {}}}, portions);
        ASSERT_EQ(t.size(), size_t(kTotalsSize));
        EXPECT_DOUBLE_EQ(t[0], 100) << portions;
    }
}

// Guards the table in PersonalDecimals against the real schema; the rounding tests above rely on
// it.
TEST(SumTotals, DecimalsFollowThePersonalLayout) {
    const TableLayout& personal = TableLayoutOf(ProgramTable::kPersonal);
    const TotalsDecimals d = PersonalDecimals();
    for (int position = 1; position <= kBlockSize; ++position) {
        const FieldDef& field =
            personal.fields[size_t(ingredient_field::kBlock.Position(position) - 1)];
        EXPECT_EQ(d[position - 1], field.decimals) << position << " " << field.name.toStdString();
    }
}

// Positions 34 and 35 are neighbours in the totals but not in the record: fields 45 to 49 lie
// between them and are not nutrients of the block.
TEST(SumTotals, ExchangesComeFromFieldsFiftyToSixtyOne) {
    EXPECT_EQ(ingredient_field::kBlock.Position(1), 11);
    EXPECT_EQ(ingredient_field::kBlock.Position(34), 44);
    EXPECT_EQ(ingredient_field::kBlock.Position(35), 50);
    EXPECT_EQ(ingredient_field::kBlock.Position(46), 61);
    const TotalsDecimals d = PersonalDecimals();
    // Past the 46 block entries come the extra totals, with 0, 3 and 4 decimals. They are fixed,
    // whatever the layout declares.
    EXPECT_EQ(d[46], 0);
    EXPECT_EQ(d[47], 3);
    EXPECT_EQ(d[48], 4);
}

// The bad line stands between two good ones. The good line before it must not come back as a
// partial total, and the one after it must not be looked up.
TEST(SumTotals, AUnitWithoutWeightAbandonsEverything) {
    Fixture f;
    IngredientFacts facts = Plain();
    facts.block[0] = 100;
    f.catalogue.records[1] = facts;
    notify::RecordingNotifier notifier;
    const core::Result<Totals> t = f.Answer({{1, 100, QStringLiteral("g"), {}},
                                             {1, 2, QStringLiteral("pieza"), QStringLiteral("taza")},
                                             {1, 100, QStringLiteral("g"), {}}});
    ASSERT_FALSE(t.ok());
    EXPECT_TRUE(IsUnitWithoutWeight(t.status()));
    EXPECT_EQ(t.status().message(),
              kErrorStart +
                  QStringLiteral(u"PIEZA Favor de substituírla por taza, g, Kg, ml, o litro"));
    EXPECT_TRUE(notifier.entries().empty()) << "the window tells it, once";
    // Two requests, not one, because the record is fetched before the unit is weighed: the base
    // unit's weight is part of it.
    EXPECT_EQ(f.catalogue.asked.size(), 2u) << "the calculation stops at the bad line";
}

// A read fault stops the sum like a bad unit does, but it is not treated like an unknown key,
// which is merely skipped; totals that silently lacked an ingredient would look complete.
TEST(SumTotals, ARecordThatCannotBeReadAbandonsWithItsFault) {
    Fixture f;
    f.catalogue.records[1] = Plain();
    f.personal.unreadable.insert(20001);
    const core::Result<Totals> t = f.Answer(
        {{1, 100, QStringLiteral("g"), {}}, {20001, 1, QStringLiteral("g"), {}},
         {1, 100, QStringLiteral("g"), {}}});
    ASSERT_FALSE(t.ok());
    // The source's own status comes back unchanged in kind, so a caller can tell a damaged record
    // from a unit that needs replacing.
    EXPECT_TRUE(t.status().IsCorruption());
    EXPECT_FALSE(IsUnitWithoutWeight(t.status()));
    // Only the first line reached the catalogue; the third was never asked for.
    EXPECT_EQ(f.catalogue.asked.size(), 1u);
}

}  // namespace
