/*
 * Checks how an edit to one cell of a recipe's ingredient row changes the rest of that row, above
 * all its net grams. A test fills a blank row, passes one typed value with a small food catalogue
 * to ApplyIngredientEdit, and reads the row back through RecipeNumber and RecipeText. The field
 * constants count from one while the row is indexed from zero, hence the "- 1" on each direct
 * access. The last test checks the step order within each process on rows of its own.
 */
#include <gtest/gtest.h>

#include "data/quantities.h"
#include "recipes/core/recipe_form.h"

namespace {

// A quantity typed into a row whose unit, base unit, unit weight and edible fraction are
// set: the net grams the row then shows. A row starts with 7 net grams, so a quantity that
// reads 0 shows that it changed nothing.
TEST(RecipeGridRow, TypedQuantityGivesTheNetGramsOfEachRule) {
    struct Case {
        const char* name;
        const char16_t* quantity;
        const char16_t* unit;
        const char16_t* base;
        double unitWeight;
        double edible;
        double expected;
    };
    // Net grams are quantity x grams of the typed unit x edible fraction. A unit equal to the base
    // unit takes the row's unit weight: 2 x 50 x 0.88 = 88. A metric unit ignores that weight: 250
    // g x 0.5 = 125, whatever the 120. Household units are related to the base unit, so a glass on
    // a 15 g spoon is 20 x 15 = 300.
    const Case cases[] = {
        {"own base unit", u"2", u"pieza", u"pieza", 50, 0.88, 88},
        {"own base unit, any case and blanks", u"2", u"Pieza  ", u" pieza", 50, 1, 100},
        {"grams", u"250", u"g", u"taza", 120, 0.5, 125},
        {"millilitres", u"1/2", u"ml", u"pieza", 50, 1, 0.5},
        {"kilograms", u"1 1/2", u"kg", u"cucharada", 15, 1, 1500},
        {"Kg as typed", u"1 1/2", u"Kg", u"cucharada", 15, 1, 1500},
        {"litres", u"2", u"litro", u"ml", 1, 0.9, 1800},
        {"cup on a spoon base", u"1 1/2", u"taza", u"cucharada", 15, 1, 360},
        {"cup on a teaspoon base", u"1", u"taza", u"cucharadita", 5, 1, 240},
        {"cup on a glass base", u"1", u"taza", u"vaso", 300, 1, 240},
        {"spoon on a teaspoon base", u"2", u"cucharada", u"cucharadita", 5, 1, 30},
        {"spoon on a cup base", u"1", u"cucharada", u"taza", 240, 1, 15},
        {"teaspoon on a spoon base", u"3", u"cucharadita", u"cucharada", 15, 1, 15},
        {"teaspoon on a cup base", u"1", u"cucharadita", u"taza", 240, 1, 5},
        {"glass on a cup base", u"2", u"vaso", u"taza", 240, 1, 600},
        {"glass on a spoon base: twenty spoons", u"1", u"vaso", u"cucharada", 15, 1, 300},
        {"spoon on a glass base: a twentieth", u"1", u"cucharada", u"vaso", 300, 1, 15},
        {"unit that cannot be weighed", u"1", u"pieza", u"g", 1, 1, 0},
        {"copa weighs its household 150 g", u"1", u"copa", u"taza", 240, 1, 150},
        {"a spoon of what is weighed in grams: 15 g", u"2", u"cucharada", u"g", 1, 1, 30},
        {"cuchara is not cucharada", u"1", u"cuchara", u"taza", 240, 1, 0},
        {"1/0 reads 0 and changes nothing", u"1/0", u"g", u"g", 1, 1, 7},
        {"0 changes nothing", u"0", u"g", u"g", 1, 1, 7},
    };
    for (const Case& c : cases) {
        RecipeRow row = BlankIngredientRow();
        row[ing::kUnidad - 1] = QString::fromUtf16(c.unit);
        row[ing::kUnidadB - 1] = QString::fromUtf16(c.base);
        row[ing::kPesoUnit - 1] = c.unitWeight;
        row[ing::kPorComes - 1] = c.edible;
        row[ing::kPesoNeto - 1] = 7.0;
        // The quantity goes in as text because fractions such as "1 1/2" are part of what is
        // tested. The catalogue can be empty, since no food name is looked up here.
        ApplyIngredientEdit(row, ing::kCantCar, QString::fromUtf16(c.quantity), {});
        EXPECT_DOUBLE_EQ(RecipeNumber(row, ing::kPesoNeto), c.expected) << c.name;
    }
}

// The row still says "taza" while "cucharada" arrives as the edit, so the calculation must use the
// new value: 2 x 15 = 30. With the stored unit it would give 2 x 240 = 480.
TEST(RecipeGridRow, ATypedUnitCountsBeforeTheGridWritesIt) {
    RecipeRow row = BlankIngredientRow();
    row[ing::kCantidad - 1] = 2.0;
    row[ing::kUnidad - 1] = QStringLiteral("taza");
    row[ing::kUnidadB - 1] = QStringLiteral("taza");
    row[ing::kPesoUnit - 1] = 240.0;
    row[ing::kPorComes - 1] = 1.0;
    ApplyIngredientEdit(row, ing::kUnidad, QStringLiteral("cucharada"), {});
    EXPECT_DOUBLE_EQ(RecipeNumber(row, ing::kPesoNeto), 30);
}

// The name is padded to 70 characters, so a lookup of plain "Huevo" has to match despite the
// trailing blanks.
QList<IngredientRow> Catalogue() {
    IngredientRow egg;
    egg.name = QStringLiteral("Huevo").leftJustified(70);
    egg.key = 20003;
    egg.baseUnit = QStringLiteral("pieza");
    egg.unitWeight = 50;
    egg.edible = 0.88;
    return {egg};
}

// The row holds only a quantity beforehand; the weight and edible fraction come from the picked
// food: 3 x 50 x 0.88 = 132.
TEST(ApplyIngredientEdit, APickTakesTheQuantityIntoAccount) {
    RecipeRow row = BlankIngredientRow();
    row[ing::kCantidad - 1] = 3.0;
    EXPECT_TRUE(ApplyIngredientEdit(row, ing::kIngred, QStringLiteral("Huevo"), Catalogue()));
    EXPECT_EQ(RecipeText(row, ing::kIngred).trimmed(), QStringLiteral("Huevo"));
    EXPECT_EQ(RecipeNumber(row, ing::kCveIng), 20003);
    EXPECT_DOUBLE_EQ(RecipeNumber(row, ing::kPesoNeto), 132);
}

// "Lech" is only the beginning of the stored name and matches nothing in the catalogue. Name and
// key must stay together, or the row would show one food and save another.
TEST(ApplyIngredientEdit, AnUnknownNameKeepsThePreviousNameAndKey) {
    RecipeRow row = BlankIngredientRow();
    row[ing::kIngred - 1] = QStringLiteral("Leche");
    row[ing::kCveIng - 1] = 20002.0;
    EXPECT_FALSE(ApplyIngredientEdit(row, ing::kIngred, QStringLiteral("Lech"), Catalogue()));
    EXPECT_EQ(RecipeText(row, ing::kIngred), QStringLiteral("Leche"));
    EXPECT_EQ(RecipeNumber(row, ing::kCveIng), 20002);
}

// The second edit shows that a calculated zero is still written: 2 g x edible fraction 0 replaces
// the 44, whereas a typed quantity of 0 leaves it alone.
TEST(ApplyIngredientEdit, AZeroQuantityLeavesTheNetGrams) {
    RecipeRow row = BlankIngredientRow();
    row[ing::kPesoNeto - 1] = 44.0;
    row[ing::kUnidad - 1] = QStringLiteral("g");
    ApplyIngredientEdit(row, ing::kCantCar, QStringLiteral("0"), Catalogue());
    EXPECT_EQ(RecipeNumber(row, ing::kPesoNeto), 44);
    ApplyIngredientEdit(row, ing::kCantCar, QStringLiteral("2"), Catalogue());
    EXPECT_EQ(RecipeNumber(row, ing::kPesoNeto), 0);  // no edible fraction
}

// Rows may come in any order, and a row with key 0 is ignored, so its order 9 does no harm. Orders
// 1 and 3 fail for the gap, and a lone 2 fails because a process must start at 1.
TEST(OrdersInSequence, EachProcessCountsFromOne) {
    auto row = [](double key, double process, double order) {
        RecipeRow r = BlankIngredientRow();
        r[ing::kCveIng - 1] = key;
        r[ing::kProceso - 1] = process;
        r[ing::kOrden - 1] = order;
        return r;
    };
    EXPECT_TRUE(OrdersInSequence({row(1, 2, 1), row(1, 1, 2), row(1, 1, 1), row(0, 5, 9)}));
    EXPECT_FALSE(OrdersInSequence({row(1, 1, 1), row(1, 1, 3)}));
    EXPECT_FALSE(OrdersInSequence({row(1, 1, 2)}));
}

}  // namespace
