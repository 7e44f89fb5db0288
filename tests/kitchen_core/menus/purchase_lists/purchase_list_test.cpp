/*
 * Builds purchase lists from dish lines in a fresh set of tables and compares the rows stored on
 * disk with amounts worked out by hand. The fixture fills a few ingredients and two recipes; a
 * test then adds dishes, rebuilds the list for given diners and reads the list table back through
 * a separate handle. The clock, the hiding of deleted records and the ingredient base name are
 * process-wide, so the fixture sets them before a test and puts them back after it. Later tests
 * look below the rows, at record numbers, deleted flags and index keys, and cut rebuilds short
 * after a set number of writes to see what the next rebuild makes of the remains.
 */
#include "menus/purchase_lists/purchase_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include <QDateTime>
#include <QDir>


#include "data/in_use_message.h"
#include "data/lock_rule.h"
#include "data/data_folder_fixture.h"
#include "data/schema.h"
#include "data/shared_servers.h"
#include "data/table_builders.h"
#include "data/table_rows.h"
#include "platform/core/file.h"
#include "platform/xbase/db_server.h"
#include "platform/xbase/runtime_settings.h"
#include "purchasing/core/purchase_units.h"

namespace {

using table_rows::Append;
using xbase::Value;

QString File(ProgramTable t) { return TableFile(t); }

// One stored list row, as the tests compare it.
struct StoredRow {
    int key;
    // Sum of the lines' own numbers times the diners, under the unit of the ingredient's first
    // line: 24 loaves and 600 g are stored as 624 pieces.
    double quantity;
    QString unit;
    // Read from CantKg, which holds kilograms, litres or packs depending on purchaseUnit: 80
    // loaves at 12 to a bag are 6.667 here.
    double converted;
    // The label of the converted amount, not always the ingredient's own purchase unit; empty when
    // the ingredient is not found.
    QString purchaseUnit;
};

// Gives a test its tables, its clock and the helpers that write dishes and read the stored list.
// The week list's two tables are not built here, so a test that uses them has to build them
// itself.
class PurchaseListTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        // Kept so that TearDown can restore the global; a test run later in the same process would
        // otherwise open this fixture's base.
        m_savedBase = GBASEINGRED;
        GBASEINGRED = QStringLiteral("TlIngredSA.Dbf");
        // The function reads m_now at each call, so a test moves time by assigning the member. It
        // holds a pointer to the fixture and therefore must not outlive it.
        xbase::SetClock([this] { return m_now; });
        m_savedDeleted = xbase::DbServer::DeletedHidden();
        xbase::DbServer::SetDeleted(true);  // as the main window sets it
        // The ingredient base is the personal table's layout under another name, which is why
        // AddIngredient can fill either file by the same field positions.
        ASSERT_TRUE(BuildTable(TableLayoutOf(ProgramTable::kPersonal)
                                   .renamed(QStringLiteral("TlIngredSA")))
                        .ok());
        for (ProgramTable t : {ProgramTable::kPersonal, ProgramTable::kTlRecetasIng,
                               ProgramTable::kTlRecetasMast, ProgramTable::kMenuIngs,
                               ProgramTable::kMenuIngCtl, ProgramTable::kMenuDetail,
                               ProgramTable::kTlSamSemana}) {
            ASSERT_TRUE(BuildTable(TableLayoutOf(t)).ok());
        }
        // Field positions of the ingredient layout: 2 key, 3 name, 6 base unit, 7 unit
        // weight, 75 supplier, 77 purchase unit, 79 price per 100 g, 80 content.
        AddIngredient(QStringLiteral("TlIngredSA.Dbf"), 101, "Arroz", "g", 1, "", 0);
        // A base unit of ml makes the list label the amount in litres: 5000 ml come out as 5
        // "litros".
        AddIngredient(QStringLiteral("TlIngredSA.Dbf"), 102, "Leche", "ml", 1, "", 0);
        AddIngredient(QStringLiteral("TlIngredSA.Dbf"), 103, "Azúcar", "g", 1, "", 0);
        // Bread has both a weight (60 g) and a content (12 to a bag), so it can be counted in bags
        // or weighed in kilograms, depending on the other lines.
        AddIngredient(QStringLiteral("TlIngredSA.Dbf"), 104, "Pan", "pieza", 60, "bolsa", 12);
        AddIngredient(QStringLiteral("TlIngredSA.Dbf"), 105, "Papa", "pieza", 150, "", 0);
        // A box with content 0 leaves nothing to divide by, so eggs have to fall back on their 50
        // g weight.
        AddIngredient(QStringLiteral("TlIngredSA.Dbf"), 106, "Huevo", "pieza", 50, "caja", 0);
        // Recipe 40001 (8 portions of 200 g): 800 g of rice, 16 loaves and half a portion of
        // recipe 40002, which the list never expands.
        AddIngredient(TableFile(ProgramTable::kPersonal), 40001, "Budín", "porción", 200, "", 0);
        // For a recipe the weight field is the grams of one portion, which turns a dish served by
        // weight into portions: 400 g of recipe 40001 are 400 / 200 = 2.
        AddIngredient(TableFile(ProgramTable::kPersonal), 40002, "Salsa", "porción", 50, "", 0);
        Append(TableFile(ProgramTable::kTlRecetasMast),
               {{{"Campo01", 40001}, {"Campo07", 8}}, {{"Campo01", 40002}, {"Campo07", 2}}});
        // The sauce has a milk line of its own so that expanding the nested recipe would show up
        // as extra milk in the list.
        Append(File(ProgramTable::kTlRecetasIng),
               {{{"RIRECETA", 40001}, {"RIPROCESO", 1}, {"RIORDEN", 1}, {"RICVEING", 101},
                 {"RICANTIDAD", 800}, {"RIUNIDAD", QStringLiteral("g")}},
                {{"RIRECETA", 40001}, {"RIPROCESO", 1}, {"RIORDEN", 2}, {"RICVEING", 104},
                 {"RICANTIDAD", 16}, {"RIUNIDAD", QStringLiteral("pieza")}},
                {{"RIRECETA", 40001}, {"RIPROCESO", 1}, {"RIORDEN", 3}, {"RICVEING", 40002},
                 {"RICANTIDAD", 0.5}, {"RIUNIDAD", QStringLiteral("porción")}},
                {{"RIRECETA", 40002}, {"RIPROCESO", 1}, {"RIORDEN", 1}, {"RICVEING", 102},
                 {"RICANTIDAD", 100}, {"RIUNIDAD", QStringLiteral("ml")}}});
    }
    void TearDown() override {
        // The clock function points at this fixture, so it is removed before the object goes away.
        xbase::SetClock({});
        xbase::DbServer::SetDeleted(m_savedDeleted);
        GBASEINGRED = m_savedBase;
        DataFolderTest::TearDown();
    }

    // Writes one record by field position and closes the table again, since the exclusive open
    // needs the file to itself. A failed assertion leaves this helper but not the calling test,
    // which goes on with the record incomplete.
    static void AddIngredient(const QString& file, int key, const char* name,
                              const char* baseUnit, double weight, const char* purchaseUnit,
                              double content) {
        xbase::DbServer t;
        ASSERT_TRUE(t.Open(file, xbase::DbServer::Share::kExclusive).ok());
        ASSERT_TRUE(t.Append().ok());
        // Supplier 3 and price 1.25 are the same for all ingredients; a supplier other than 3 in a
        // list row therefore did not come from these records.
        const std::pair<int, Value> fields[] = {
            {2, key},           {3, QString::fromUtf8(name)},
            {6, QString::fromUtf8(baseUnit)}, {7, weight},
            {8, 1.0},           {75, 3},
            {77, QString::fromUtf8(purchaseUnit)}, {79, 1.25},
            {80, content}};
        for (const auto& [pos, value] : fields) ASSERT_TRUE(t.FieldPut(pos, value).ok()) << pos;
        ASSERT_TRUE(t.Close().ok());
    }

    static void AddDishes(int menu, std::initializer_list<DishLine> lines) {
        // Numbering starts again at 1 on each call. A line added later to meal 1 of the same menu
        // shares order 1 with the first line and is listed right after it, ahead of orders 2 and
        // up.
        int order = 0;
        for (const DishLine& l : lines) {
            Append(File(ProgramTable::kMenuDetail),
                   {{{"NUMERO", menu}, {"COMIDA", l.meal}, {"ORDEN", ++order}, {"CLAVE", l.key},
                     {"CANTIDAD", l.quantity}, {"UNIDAD", l.unit}}});
        }
    }

    // Runs the menu list's update with the dishes read from disk through a handle opened for this
    // call, so dishes added or deleted between calls are seen. With the default empty stamp, a
    // change to the dishes alone does not make a stored list stale; tests that edit dishes call
    // Forget first.
    PurchaseList::Result Update(int menu, const std::vector<MealDiners>& diners,
                                ChangeStamp changed = {}) {
        xbase::DbServer details;
        // EXPECT instead of ASSERT, because ASSERT needs a function that returns void.
        EXPECT_TRUE(details.Open(File(ProgramTable::kMenuDetail)).ok());
        return PurchaseList::Menus().Update(menu, changed, diners,
                                            [&] { return MenuDishLines(details, menu); });
    }

    // Reads the live rows of one menu as they lie in the file. Record order is the order in which
    // the rebuild wrote them, which ExpectRows relies on.
    static std::vector<StoredRow> Rows(int menu) {
        std::vector<StoredRow> rows;
        xbase::DbServer t;
        EXPECT_TRUE(t.Open(File(ProgramTable::kMenuIngs), xbase::DbServer::Share::kShared, true)
                        .ok());
        // Order 0 walks by record number instead of by a tag; under the "Producto" tag the rows
        // would come sorted by key and hide the written order.
        EXPECT_TRUE(t.SetOrder(0).ok());
        for (t.GoTop(); !t.Eof(); t.Skip()) {
            // All menus share this table, so the rows of the others are passed over.
            if (int(t.FieldGet(u"Menu").number()) != menu) continue;
            rows.push_back({int(t.FieldGet(u"Clave").number()), t.FieldGet(u"Cantidad").number(),
                            t.FieldGet(u"Unidad").string().trimmed(),
                            t.FieldGet(u"CantKg").number(),
                            t.FieldGet(u"UnidadCmpa").string().trimmed()});
        }
        return rows;
    }

    // Turns plain counts into meals numbered from 1: {4, 10} gives 4 diners to meal 1 and 10 to
    // meal 2, matching the meal number in a dish line.
    static std::vector<MealDiners> Diners(std::initializer_list<int> counts) {
        std::vector<MealDiners> meals;
        for (int n : counts) {
            // The size is read before the new meal is in the vector, hence the + 1 for both the
            // name and the number.
            meals.push_back({QStringLiteral("Comida %1").arg(meals.size() + 1), n,
                             int(meals.size()) + 1});
        }
        return meals;
    }

    // Starts at 10:30, half an hour after the 10:00 save stamp used below, so a list built now
    // counts as newer than that save. It stands still unless a test moves it.
    QDateTime m_now{QDate(2026, 12, 14), QTime(10, 30, 0)};

private:
    QString m_savedBase;
    bool m_savedDeleted = false;
};

// Compares position by position, so the order of the rows is part of the expectation.
void ExpectRows(const std::vector<StoredRow>& actual, const std::vector<StoredRow>& expected) {
    // Has to stop here on a mismatch, or the loop would index past the end of the shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].key);
        EXPECT_EQ(actual[i].key, expected[i].key);
        EXPECT_DOUBLE_EQ(actual[i].quantity, expected[i].quantity);
        EXPECT_EQ(actual[i].unit, expected[i].unit);
        // A tolerance is needed because quotients such as 80 / 12 have no exact decimal form to
        // store.
        EXPECT_NEAR(actual[i].converted, expected[i].converted, 1e-4);
        EXPECT_EQ(actual[i].purchaseUnit, expected[i].purchaseUnit);
    }
}

TEST_F(PurchaseListTest, ConvertsEachLineByItsUnitAndExpandsRecipesByTheirPortions) {
    // Each line is meal, key, quantity per diner and unit. With 4, 10 and 40 diners, sugar comes
    // to 2 x 10 = 20 cups, which at 240 g a cup are 4.8 kg.
    AddDishes(1, {{1, 101, 250, QStringLiteral("g")},
                  {2, 102, 500, QStringLiteral("ml")},
                  {2, 103, 2, QStringLiteral("taza")},
                  {2, 105, 3, QStringLiteral("pieza")},
                  {2, 106, 1, QStringLiteral("pieza")},
                  {3, 40001, 1, QStringLiteral("porción")}});
    AddDishes(2, {{1, 101, 1, QStringLiteral("g")}});
    // Menu 2 is built first so that its row is already in the table when menu 1 is rebuilt, and
    // can be checked for damage afterwards.
    ASSERT_EQ(Update(2, Diners({4, 10, 40})).outcome, PurchaseList::Outcome::kRebuilt);
    const PurchaseList::Result r = Update(1, Diners({4, 10, 40}));
    ASSERT_EQ(r.outcome, PurchaseList::Outcome::kRebuilt) << r.error.toStdString();

    // Rice: 250 g x 4 diners, then 800 g x (40 portions / 8) from the recipe, summed in one
    // row. Pieces go by the bag's content; a nested recipe adds nothing. Measures and base
    // units weighed into kilograms are labelled "Kg", whatever the purchase unit (a box of
    // no given content cannot be counted).
    ExpectRows(Rows(1), {{101, 1000 + 4000, QStringLiteral("g"), 5.0, QStringLiteral("Kg")},
                         {102, 5000, QStringLiteral("ml"), 5.0, QStringLiteral("litros")},
                         {103, 20, QStringLiteral("taza"), 4.8, QStringLiteral("Kg")},
                         {105, 30, QStringLiteral("pieza"), 4.5, QStringLiteral("Kg")},
                         {106, 10, QStringLiteral("pieza"), 0.5, QStringLiteral("Kg")},
                         {104, 80, QStringLiteral("pieza"), 80.0 / 12, QStringLiteral("bolsa")}});
    // Another menu's rows are left as they were.
    ExpectRows(Rows(2), {{101, 4, QStringLiteral("g"), 0.004, QStringLiteral("Kg")}});
}

// One weight per unit: base units bought by the kilogram or litre weigh what the ingredient
// says, as in its recipes; other purchase units go by their content. The list buys whole
// product (the recipes' net grams are these over the edible fraction).
TEST_F(PurchaseListTest, BaseUnitsBoughtByWeightWeighTheIngredientsOwnUnitWeight) {
    // The contents the price window stores for these purchase units (two decimals).
    AddIngredient(QStringLiteral("TlIngredSA.Dbf"), 111, "Arroz", "taza", 185, "Kg",
                  RoundContent(PurchaseContent(QStringLiteral("taza"), QStringLiteral("Kg"), 185)));
    // Eggs are bought by the pack, so their 50 g weight plays no part: 4 x 10 = 40 eggs are 40 /
    // 12 = 3.33 packs.
    AddIngredient(QStringLiteral("TlIngredSA.Dbf"), 112, "Huevo", "pieza", 50, "paquete", 12);
    AddIngredient(QStringLiteral("TlIngredSA.Dbf"), 113, "Aceite", "cucharada", 13.6, "litro",
                  RoundContent(PurchaseContent(QStringLiteral("cucharada"),
                                               QStringLiteral("litro"), 13.6)));
    // The rice line is the one a rounded content would spoil: counted at 5.41 cups to the
    // kilogram, 50 cups would give 9.242, outside the tolerance around the expected 9.25.
    AddDishes(1, {{1, 111, 5, QStringLiteral("taza")},
                  {1, 112, 4, QStringLiteral("pieza")},
                  {1, 113, 3, QStringLiteral("cucharada")}});
    const PurchaseList::Result r = Update(1, Diners({10}));
    ASSERT_EQ(r.outcome, PurchaseList::Outcome::kRebuilt) << r.error.toStdString();
    // Oil is 30 spoons x 13.6 g = 408 g, stored as 0.408 under "litros": a unit weight in grams is
    // divided by 1000 for litres as well as for kilograms.
    ExpectRows(Rows(1), {{111, 50, QStringLiteral("taza"), 50 * 185 / 1000.0, QStringLiteral("Kg")},
                         {112, 40, QStringLiteral("pieza"), 40 / 12.0, QStringLiteral("paquete")},
                         {113, 30, QStringLiteral("cucharada"), 30 * 13.6 / 1000,
                          QStringLiteral("litros")}});
}

// A line in what the supplier sells is that many of it, and a spoon or cup line weighs what
// its recipe line weighs: the ingredient's cup or spoon by the ratio of the measures, the
// household measure for an ingredient that has no spoon or cup of its own.
TEST_F(PurchaseListTest, PurchaseUnitsAreBoughtAsSuchAndSpoonsWeighAsInTheRecipes) {
    AddIngredient(QStringLiteral("TlIngredSA.Dbf"), 111, "Arroz", "taza", 185, "Kg",
                  RoundContent(PurchaseContent(QStringLiteral("taza"), QStringLiteral("Kg"), 185)));
    AddIngredient(QStringLiteral("TlIngredSA.Dbf"), 112, "Huevo", "pieza", 50, "paquete", 12);
    // Salt is kept in grams and has no spoon of its own, so its lines use the household spoon of
    // 15 g: 40 spoons are 0.6 kg.
    AddIngredient(QStringLiteral("TlIngredSA.Dbf"), 113, "Sal", "g", 1, "Kg", 1000);
    // Milk has a cup of its own (244 g), so a glass is taken as 1.25 of that cup: 40 x 305 g are
    // 12.2 kg.
    AddIngredient(QStringLiteral("TlIngredSA.Dbf"), 114, "Leche", "taza", 244, "", 0);
    // Eggs appear twice on purpose, once by the pack and once by the piece, to see both reach one
    // row.
    AddDishes(1, {{1, 112, 1, QStringLiteral("paquete")},
                  {2, 112, 2, QStringLiteral("pieza")},
                  {1, 111, 2, QStringLiteral("cucharada")},
                  {1, 113, 1, QStringLiteral("cucharada")},
                  {1, 114, 1, QStringLiteral("vaso")}});
    const PurchaseList::Result r = Update(1, Diners({40, 10}));
    ASSERT_EQ(r.outcome, PurchaseList::Outcome::kRebuilt) << r.error.toStdString();
    // Eggs: 40 packs plus 20 pieces / 12 make 41.667 packs, while the quantity column just adds 40
    // and 20. Rice: a spoon is a sixteenth of its 185 g cup, so 80 spoons are 925 g.
    ExpectRows(Rows(1),
               {{112, 40 + 20, QStringLiteral("paquete"), 40 + 20 / 12.0, QStringLiteral("paquete")},
                {111, 80, QStringLiteral("cucharada"), 80 * 185 / 16 / 1000.0, QStringLiteral("Kg")},
                {113, 40, QStringLiteral("cucharada"), 40 * 15 / 1000.0, QStringLiteral("Kg")},
                {114, 40, QStringLiteral("vaso"), 40 * 244 * 1.25 / 1000, QStringLiteral("Kg")}});
}

TEST_F(PurchaseListTest, PacksAndKilogramsOfOneIngredientAreNeverAddedUp) {
    // Loaves by the bag of 12 (60 g each): 24 loaves are 2 bags, but with 600 g more the row
    // is in kilograms, the bags weighed too.
    AddDishes(1, {{1, 104, 24, QStringLiteral("pieza")}});
    // The same loaves with a line in grams added: 24 x 60 g = 1.44 kg, and 0.6 kg more make 2.04
    // kg.
    AddDishes(2, {{1, 104, 24, QStringLiteral("pieza")}, {1, 104, 600, QStringLiteral("g")}});
    ASSERT_EQ(Update(1, Diners({1})).outcome, PurchaseList::Outcome::kRebuilt);
    ASSERT_EQ(Update(2, Diners({1})).outcome, PurchaseList::Outcome::kRebuilt);
    ExpectRows(Rows(1), {{104, 24, QStringLiteral("pieza"), 2, QStringLiteral("bolsa")}});
    // The quantity column still adds 24 and 600 under the first line's unit; the converted amount
    // and its label are what tell how much to buy.
    ExpectRows(Rows(2), {{104, 624, QStringLiteral("pieza"), 24 * 60 / 1000.0 + 0.6,
                          QStringLiteral("Kg")}});
}

TEST_F(PurchaseListTest, RecipeServedByWeightBecomesPortionsThroughItsGramsPerPortion) {
    struct Case {
        const char* name;
        double quantity;
        QString unit;
        double riceGrams;  // 800 g of rice per 8 portions, 1 diner
    };
    // The rice follows from the share of the recipe that is served. A cup of 240 g is 240 / 1600
    // of it, so 120 g of rice, and 3 pieces taken as portions are 3 / 8, so 300 g.
    const Case cases[] = {
        {"portions", 2, QStringLiteral("porción"), 200},
        {"grams", 400, QStringLiteral("g"), 200},        // 400 / (200 x 8) of the recipe
        {"kilograms", 0.8, QStringLiteral("Kg"), 400},  // 800 g
        {"a cup", 1, QStringLiteral("taza"), 120},       // 240 g
        {"a unit without weight counts as portions", 3, QStringLiteral("pieza"), 300},
    };
    // Incremented before use, so each case gets a menu number of its own, from 11 on, and cannot
    // find rows or a stamp left by the one before.
    int menu = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddDishes(++menu, {{1, 40001, c.quantity, c.unit}});
        ASSERT_EQ(Update(menu, Diners({1})).outcome, PurchaseList::Outcome::kRebuilt);
        const std::vector<StoredRow> rows = Rows(menu);
        // Stops the case before rows[0] is read from an empty list.
        ASSERT_FALSE(rows.empty());
        // Rice is the first line of the recipe and therefore the first row; the loaves after it
        // are not checked here.
        EXPECT_NEAR(rows[0].quantity, c.riceGrams, 1e-3);
    }
}

TEST_F(PurchaseListTest, MissingIngredientAndZeroPortionRecipeGetDefaults) {
    // Zero portions would be a division by zero when scaling; the expected 10 g x 3 diners = 30 g
    // of sugar shows the recipe counted as one portion.
    Append(TableFile(ProgramTable::kTlRecetasMast), {{{"Campo01", 40003}, {"Campo07", 0}}});
    Append(File(ProgramTable::kTlRecetasIng),
           {{{"RIRECETA", 40003}, {"RIPROCESO", 1}, {"RIORDEN", 1}, {"RICVEING", 103},
             {"RICANTIDAD", 10}, {"RIUNIDAD", QStringLiteral("g")}}});
    // Key 999 is in neither ingredient table. Its line must still reach the list, with 2 x 3 = 6
    // tins, nothing converted and no purchase unit.
    AddDishes(1, {{1, 999, 2, QStringLiteral("lata")}, {1, 40003, 1, QStringLiteral("porción")},
                  {7, 101, 100, QStringLiteral("g")}});  // meal 7 has no diners: nothing
    ASSERT_EQ(Update(1, Diners({3})).outcome, PurchaseList::Outcome::kRebuilt);
    ExpectRows(Rows(1), {{999, 6, QStringLiteral("lata"), 0, QString()},
                         {103, 30, QStringLiteral("g"), 0.03, QStringLiteral("Kg")}});
    xbase::DbServer t;
    ASSERT_TRUE(t.Open(File(ProgramTable::kMenuIngs)).ok());
    ASSERT_TRUE(t.SetOrder(0).ok());
    // In record order the first row is that of the missing ingredient, because its dish line comes
    // first.
    t.GoTop();
    // Supplier 1 is the default; AddIngredient writes 3, so the value cannot have come from an
    // ingredient record.
    EXPECT_EQ(t.FieldGet(u"Proveed").number(), 1);
    EXPECT_EQ(t.FieldGet(u"Descrip").string().trimmed(), QString());
}

TEST_F(PurchaseListTest, StoredListIsKeptUntilDishesOrDinersChange) {
    AddDishes(1, {{1, 101, 250, QStringLiteral("g")}, {2, 102, 100, QStringLiteral("ml")}});
    // Earlier than the fixture's clock, so the list built next is newer than the dishes.
    const ChangeStamp saved{QDate(2026, 12, 14), QStringLiteral("10:00:00")};
    ASSERT_EQ(Update(1, Diners({4, 10}), saved).outcome, PurchaseList::Outcome::kRebuilt);
    // Taken after the first build, so that a second update with nothing changed can be shown to
    // leave the files alone.
    const auto before = Snapshot();

    EXPECT_EQ(Update(1, Diners({4, 10}), saved).outcome, PurchaseList::Outcome::kCurrent);
    EXPECT_EQ(Snapshot(), before) << "an unchanged list is only read";

    // The cases run in order on the same list, each judged against the stamp and diners that the
    // previous one left behind.
    struct Case {
        const char* name;
        std::vector<MealDiners> diners;
        ChangeStamp changed;
        PurchaseList::Outcome expected;
    };
    // A date decides before a time: 08:00 on the 15th is later than a list stamped on the 14th at
    // about 10:30. The last two cases go back to the old save stamp, so the difference in diners
    // alone causes the rebuild.
    const Case cases[] = {
        {"same stamp", Diners({4, 10}), saved, PurchaseList::Outcome::kCurrent},
        {"saved later that day", Diners({4, 10}),
         {QDate(2026, 12, 14), QStringLiteral("11:00:00")}, PurchaseList::Outcome::kRebuilt},
        {"saved on a later day", Diners({4, 10}),
         {QDate(2026, 12, 15), QStringLiteral("08:00:00")}, PurchaseList::Outcome::kRebuilt},
        {"diners of meal 2 doubled", Diners({4, 20}), saved, PurchaseList::Outcome::kRebuilt},
        {"nine meal types", Diners({4, 20, 1, 1, 1, 1, 1, 1, 1}), saved,
         PurchaseList::Outcome::kRebuilt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each rebuild stamps the list at the clock's time, which moves on.
        m_now = m_now.addSecs(60);
        EXPECT_EQ(Update(1, c.diners, c.changed).outcome, c.expected);
    }
    // The last rebuild had 4 and 20 diners for the two meals with dishes: 250 x 4 = 1000 g and 100
    // x 20 = 2000 ml. The extra meals have no dishes and add nothing.
    ExpectRows(Rows(1), {{101, 1000, QStringLiteral("g"), 1.0, QStringLiteral("Kg")},
                         {102, 2000, QStringLiteral("ml"), 2.0, QStringLiteral("litros")}});
}

TEST_F(PurchaseListTest, HeldTableIsReportedAndNothingIsWritten) {
    AddDishes(1, {{1, 101, 250, QStringLiteral("g")}});
    const auto before = Snapshot();
    xbase::DbServer holder;
    // Even a shared open elsewhere is enough to hold up the update; no lock has to be taken.
    ASSERT_TRUE(holder.Open(File(ProgramTable::kMenuIngCtl), xbase::DbServer::Share::kShared)
                    .ok());
    const PurchaseList::Result r = Update(1, Diners({4}));
    EXPECT_EQ(r.outcome, PurchaseList::Outcome::kBusy);
    // The result names the table that was held, here the control table and not the list itself.
    EXPECT_EQ(r.file, File(ProgramTable::kMenuIngCtl));
    ASSERT_TRUE(holder.Close().ok());
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(PurchaseListTest, SumTooLargeForItsFieldWritesNothing) {
    // 9999 kg for each of 999999 diners is close to ten thousand million kilograms, more than the
    // list can store.
    AddDishes(1, {{1, 101, 9999, QStringLiteral("Kg")}});
    const auto before = Snapshot();
    const PurchaseList::Result r = Update(1, Diners({999999}));
    EXPECT_EQ(r.outcome, PurchaseList::Outcome::kFailed);
    // The message has to name the ingredient, so that the user can find the dish line with the
    // excessive quantity.
    EXPECT_TRUE(r.error.contains(QStringLiteral("Arroz"))) << r.error.toStdString();
    // The sum is rejected before the first write, so neither rows nor a stamp of a partial list
    // are left behind.
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(PurchaseListTest, ForgetMakesTheNextUpdateRebuild) {
    AddDishes(1, {{1, 101, 250, QStringLiteral("g")}});
    ASSERT_EQ(Update(1, Diners({4})).outcome, PurchaseList::Outcome::kRebuilt);
    // The answer converts to true when the record was dropped. Neither dishes nor diners change
    // here, so the rebuild that follows is due to Forget alone.
    EXPECT_TRUE(PurchaseList::Menus().Forget(1));
    EXPECT_EQ(Update(1, Diners({4})).outcome, PurchaseList::Outcome::kRebuilt);
    // The rebuild wrote a new control record, so the list counts as current again.
    EXPECT_EQ(Update(1, Diners({4})).outcome, PurchaseList::Outcome::kCurrent);
}

// Dropping the control record answers like any write: a record another user holds is the
// lock rule's in-use answer, and the list stays stamped as it was.
TEST_F(PurchaseListTest, ForgetOverAControlRecordInUseAnswersInUseAndKeepsIt) {
    AddDishes(1, {{1, 101, 250, QStringLiteral("g")}});
    ASSERT_EQ(Update(1, Diners({4})).outcome, PurchaseList::Outcome::kRebuilt);
    // A second handle plays the other user. Menu 1's control record is the only one in the table,
    // so the top record is the one Forget needs.
    xbase::DbServer other(TableFile(ProgramTable::kMenuIngCtl), xbase::DbServer::Share::kShared);
    ASSERT_TRUE(other.GoTop() && !other.Eof());
    ASSERT_TRUE(other.RLock().ok());
    // Waiting for a lock would slow the test for nothing, as the holder never lets go during the
    // call; the pause is replaced by one that returns at once.
    const LockPause previous = SetLockPause([](int) {});
    const SaveAnswer answer = PurchaseList::Menus().Forget(1);
    // Put back before the checks, since the pause is shared by the whole process.
    SetLockPause(previous);
    EXPECT_EQ(answer.kind, SaveAnswer::Kind::kInUse);
    EXPECT_EQ(answer.message, RecordInUseMessage());
    ASSERT_TRUE(other.Unlock().ok());
}

TEST_F(PurchaseListTest, WeekCountsAMenuOnceForEachDayItStandsOn) {
    AddDishes(5, {{1, 101, 250, QStringLiteral("g")}});
    AddDishes(6, {{1, 102, 100, QStringLiteral("ml")}});
    // Menu 5 stands on days 1 and 3, day 2 has no menu (0), and week 4 must not leak into week 3.
    Append(File(ProgramTable::kTlSamSemana),
           {{{"SEMANA", 3}, {"DIA", 1}, {"MENU", 5}},
            {{"SEMANA", 3}, {"DIA", 2}, {"MENU", 0}},
            {{"SEMANA", 3}, {"DIA", 3}, {"MENU", 5}},
            {{"SEMANA", 4}, {"DIA", 1}, {"MENU", 6}}});
    xbase::DbServer days, details;
    ASSERT_TRUE(days.Open(File(ProgramTable::kTlSamSemana)).ok());
    ASSERT_TRUE(details.Open(File(ProgramTable::kMenuDetail)).ok());
    const std::vector<DishLine> lines = WeekDishLines(days, details, 3);
    // One line for each of the two days: repeated menus are not merged at this step, so their
    // quantities add up in the list later.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].key, 101);
    EXPECT_EQ(lines[1].key, 101);
}

// What a rebuild leaves in the list table: its records in record order (flag and key fields)
// and how many records the file holds.
struct StoredTable {
    std::vector<std::tuple<bool, int, int>> records;  // deleted, Menu, Clave
    // Counts deleted records too, which tells a table rewritten in place from a packed one.
    int64_t lastRec = 0;
};

// Goes through the file by record number, so deleted rows are seen as well, although they are
// hidden from Rows.
StoredTable Stored() {
    StoredTable t;
    xbase::DbServer list;
    // Opened exclusively, so the caller must not have the list table open.
    EXPECT_TRUE(list.Open(File(ProgramTable::kMenuIngs), xbase::DbServer::Share::kExclusive).ok());
    t.lastRec = list.LastRec();
    for (int64_t rec = 1; rec <= t.lastRec; ++rec) {
        EXPECT_TRUE(list.GoTo(rec));
        t.records.emplace_back(list.Deleted(), int(list.FieldGet(u"Menu").number()),
                               int(list.FieldGet(u"Clave").number()));
    }
    return t;
}

// Every tag of the list table finds each live row by its own key, and holds no other row:
// the index and the records agree.
void ExpectIndexAgreesWithRecords() {
    xbase::DbServer list;
    ASSERT_TRUE(list.Open(File(ProgramTable::kMenuIngs), xbase::DbServer::Share::kExclusive).ok());
    auto counts = list.OrderCounts();
    ASSERT_TRUE(counts.ok()) << counts.status().message().toStdString();
    // A tag with fewer keys than records has lost a row, and one with more holds a stale key.
    for (const auto& c : *counts) EXPECT_EQ(c.keys, c.records) << c.tag.toStdString();
    ASSERT_TRUE(list.SetOrder(QStringLiteral("Producto")).ok());
    for (int64_t rec = 1; rec <= list.LastRec(); ++rec) {
        ASSERT_TRUE(list.GoTo(rec));
        // A deleted row is hidden from Seek, so looking for its key would fail without anything
        // being wrong.
        if (list.Deleted()) continue;
        // The "Producto" key is the menu and the ingredient, both right-aligned to 7 characters:
        // menu 1 with 101 is six spaces and 1, then four spaces and 101.
        const QString key = QStringLiteral("%1%2")
                                .arg(int(list.FieldGet(u"Menu").number()), 7)
                                .arg(int(list.FieldGet(u"Clave").number()), 7);
        EXPECT_TRUE(list.Seek(Value(key))) << key.toStdString();
    }
}

TEST_F(PurchaseListTest, ARebuildThatKeepsTheIngredientsRewritesTheRowsInPlace) {
    AddDishes(1, {{1, 101, 250, QStringLiteral("g")},
                  {1, 102, 100, QStringLiteral("ml")},
                  {1, 105, 2, QStringLiteral("pieza")}});
    AddDishes(2, {{1, 103, 5, QStringLiteral("g")}});
    ASSERT_EQ(Update(1, Diners({4})).outcome, PurchaseList::Outcome::kRebuilt);
    ASSERT_EQ(Update(2, Diners({4})).outcome, PurchaseList::Outcome::kRebuilt);
    // Records 1 to 3 are menu 1's rows and record 4 is menu 2's; the checks below count on these
    // positions.
    const StoredTable before = Stored();

    // Other diners: the same ingredients, new quantities, in the rows they had.
    ASSERT_EQ(Update(1, Diners({10})).outcome, PurchaseList::Outcome::kRebuilt);
    // The same flags and keys at the same record numbers: no row was moved, deleted or appended,
    // and the quantities alone changed.
    EXPECT_EQ(Stored().records, before.records);
    ExpectRows(Rows(1), {{101, 2500, QStringLiteral("g"), 2.5, QStringLiteral("Kg")},
                         {102, 1000, QStringLiteral("ml"), 1.0, QStringLiteral("litros")},
                         {105, 20, QStringLiteral("pieza"), 3.0, QStringLiteral("Kg")}});
    ExpectIndexAgreesWithRecords();

    // One ingredient fewer: its row is deleted where it stands, the others are rewritten.
    {
        xbase::DbServer details;
        ASSERT_TRUE(details.Open(File(ProgramTable::kMenuDetail), xbase::DbServer::Share::kExclusive).ok());
        // Detail record 2 is the milk line, the second dish added.
        ASSERT_TRUE(details.GoTo(2));
        ASSERT_TRUE(details.Delete().ok());
        ASSERT_TRUE(details.Close().ok());
    }
    // The stamp and the diners passed to Update are unchanged, so without this the list would
    // count as current and the missing dish would go unnoticed.
    ASSERT_TRUE(PurchaseList::Menus().Forget(1));
    ASSERT_EQ(Update(1, Diners({10})).outcome, PurchaseList::Outcome::kRebuilt);
    const StoredTable shrunk = Stored();
    // One row of three gone is not enough to pack the table, so the file keeps its length with a
    // deleted row in it.
    EXPECT_EQ(shrunk.lastRec, before.lastRec);
    EXPECT_TRUE(std::get<0>(shrunk.records[1]));  // 102's row
    ExpectRows(Rows(1), {{101, 2500, QStringLiteral("g"), 2.5, QStringLiteral("Kg")},
                         {105, 20, QStringLiteral("pieza"), 3.0, QStringLiteral("Kg")}});
    ExpectRows(Rows(2), {{103, 20, QStringLiteral("g"), 0.02, QStringLiteral("Kg")}});
    ExpectIndexAgreesWithRecords();
}

TEST_F(PurchaseListTest, ARebuildWithNewIngredientsOrMostRowsGonePacksTheTable) {
    AddDishes(1, {{1, 101, 250, QStringLiteral("g")},
                  {1, 102, 100, QStringLiteral("ml")},
                  {1, 103, 3, QStringLiteral("g")},
                  {1, 105, 2, QStringLiteral("pieza")}});
    ASSERT_EQ(Update(1, Diners({4})).outcome, PurchaseList::Outcome::kRebuilt);
    struct Case {
        const char* name;
        std::vector<int> deletedDetails;  // detail records deleted before the rebuild
        DishLine added;                    // a dish line added (key 0: none)
        std::vector<int> keys;             // the list's rows after it, in dish order
    };
    // The second case starts from the table the first one left. Detail records 1 to 3 are rice,
    // milk and sugar and record 5 is the added egg line, so eggs and potatoes remain.
    const Case cases[] = {
        {"a new ingredient", {}, {1, 106, 1, QStringLiteral("pieza")}, {101, 106, 102, 103, 105}},
        {"three of five gone", {1, 2, 3}, {}, {106, 105}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            xbase::DbServer details;
            ASSERT_TRUE(details.Open(File(ProgramTable::kMenuDetail), xbase::DbServer::Share::kExclusive).ok());
            for (int rec : c.deletedDetails) {
                ASSERT_TRUE(details.GoTo(rec));
                ASSERT_TRUE(details.Delete().ok());
            }
            ASSERT_TRUE(details.Close().ok());
        }
        // The added line gets order 1 like the rice line, which puts 106 second in the expected
        // keys.
        if (c.added.key != 0) AddDishes(1, {c.added});
        ASSERT_TRUE(PurchaseList::Menus().Forget(1));
        ASSERT_EQ(Update(1, Diners({4})).outcome, PurchaseList::Outcome::kRebuilt);
        const StoredTable t = Stored();
        // A row deleted in place would still count in lastRec, so equality shows that the file was
        // really shortened.
        EXPECT_EQ(t.lastRec, int64_t(c.keys.size())) << "packed: no deleted rows are left";
        std::vector<int> keys;
        for (const StoredRow& row : Rows(1)) keys.push_back(row.key);
        EXPECT_EQ(keys, c.keys);
        ExpectIndexAgreesWithRecords();
    }
}

// A crash after any number of writes of a rebuild in place leaves a table the engine reads
// whole, with the index agreeing with every record, and a list the next Update rebuilds: it
// is never taken as current half written.
TEST_F(PurchaseListTest, ACrashWhileRewritingInPlaceLeavesAListTheNextUpdateRebuilds) {
    AddDishes(1, {{1, 101, 250, QStringLiteral("g")},
                  {1, 102, 100, QStringLiteral("ml")},
                  {1, 105, 2, QStringLiteral("pieza")},
                  {1, 106, 1, QStringLiteral("pieza")}});
    const std::vector<StoredRow> expected = {
        {101, 2500, QStringLiteral("g"), 2.5, QStringLiteral("Kg")},
        {102, 1000, QStringLiteral("ml"), 1.0, QStringLiteral("litros")},
        {105, 20, QStringLiteral("pieza"), 3.0, QStringLiteral("Kg")},
        {106, 10, QStringLiteral("pieza"), 0.5, QStringLiteral("Kg")}};
    // Set by the first budget large enough for a whole rebuild, which ends the loop; by then a
    // crash has been tried at each smaller number of writes.
    bool completed = false;
    for (int writes = 0; writes < 50 && !completed; ++writes) {
        SCOPED_TRACE(writes);
        // Brings the list back to the state for 4 diners, so that every pass starts its crash from
        // the same rows.
        ASSERT_TRUE(PurchaseList::Menus().Forget(1));
        ASSERT_EQ(Update(1, Diners({4})).outcome, PurchaseList::Outcome::kRebuilt);
        // Moves the clock so that the rebuild under test carries a later stamp than the one it
        // replaces.
        m_now = m_now.addSecs(60);
        auto budget = std::make_shared<core::WriteBudget>();
        budget->writes = writes;
        // From here on the given number of writes succeeds and later ones fail, as if the process
        // had died at that point.
        core::CrashAfterWrites(budget);
        const PurchaseList::Result crashed = Update(1, Diners({10}));
        // Lifted before the checks, because the next Update has to be able to write.
        core::CrashAfterWrites(nullptr);
        completed = crashed.outcome == PurchaseList::Outcome::kRebuilt;
        if (!completed) {
            EXPECT_EQ(crashed.outcome, PurchaseList::Outcome::kFailed);
        }
        // Checked before the next Update, which would rebuild the list and hide any damage.
        ExpectIndexAgreesWithRecords();
        // Not current until rebuilt whole.
        m_now = m_now.addSecs(60);
        const PurchaseList::Result next = Update(1, Diners({10}));
        // After a cut the control record must not vouch for the half-written rows; after a whole
        // rebuild the same diners and stamp mean there is nothing to do.
        EXPECT_EQ(next.outcome, completed ? PurchaseList::Outcome::kCurrent
                                          : PurchaseList::Outcome::kRebuilt);
        ExpectRows(Rows(1), expected);
    }
    // Fails when 50 writes were never enough, in which case the loop would have ended without
    // trying all the crash points.
    EXPECT_TRUE(completed);
}

}  // namespace

namespace {

// The rows of `number` that a report reads: walked in the list's order "Producto" from the
// number's first key, as the store and purchase orders read them.
std::vector<int> KeysInListOrder(const QString& file, int number) {
    std::vector<int> keys;
    xbase::DbServer t;
    const core::Status opened = t.Open(file, xbase::DbServer::Share::kShared, true);
    EXPECT_TRUE(opened.ok()) << opened.message().toStdString();
    EXPECT_TRUE(t.SetOrder(QStringLiteral("Producto")).ok());
    // The number padded to 7 characters is just the first half of the key, so the walk starts at
    // the lowest ingredient of that number. When the number has no rows, the loop condition ends
    // it at once.
    t.Seek(Value(QStringLiteral("%1").arg(number, 7)), true);
    while (!t.Eof() && int(t.FieldGet(u"Menu").number()) == number) {
        keys.push_back(int(t.FieldGet(u"Clave").number()));
        // Stops on a failed move, which would otherwise repeat the same row for ever; the error is
        // reported after the loop.
        if (!t.Skip()) break;
    }
    EXPECT_TRUE(t.LastError().ok()) << t.LastError().message().toStdString();
    return keys;
}

// The live rows of `number` in record order, with their quantities.
std::vector<std::pair<int, double>> LiveRows(const QString& file, int number) {
    // Quantities and duplicates both show here: an ingredient written twice by a repeated rebuild
    // would be listed twice.
    std::vector<std::pair<int, double>> rows;
    xbase::DbServer t;
    EXPECT_TRUE(t.Open(file, xbase::DbServer::Share::kShared, true).ok());
    EXPECT_TRUE(t.SetOrder(0).ok());
    for (t.GoTop(); !t.Eof(); t.Skip()) {
        if (int(t.FieldGet(u"Menu").number()) != number) continue;
        rows.emplace_back(int(t.FieldGet(u"Clave").number()), t.FieldGet(u"Cantidad").number());
    }
    return rows;
}

// The files a pack or create cut short leaves beside the tables.
QStringList Leftovers() {
    return QDir::current().entryList({QStringLiteral("*.pack"), QStringLiteral("*.new")},
                                     QDir::Files);
}

}  // namespace

// A rebuild of either list killed at each of its writes in turn, on either path (rows rewritten
// in place, or a new ingredient that makes the table packed), then a print from another copy:
// the list it reads is the new one at once, every ingredient once, every key found, nothing
// left beside the tables, and the other list's rows as they were.
TEST_F(PurchaseListTest, ARebuildKilledAtAnyWriteOnEitherPathIsRightAtTheNextPrint) {
    const std::vector<DishLine> before = {{1, 101, 250, QStringLiteral("g")},
                                          {1, 102, 100, QStringLiteral("ml")},
                                          {1, 105, 2, QStringLiteral("pieza")}};
    std::vector<DishLine> grown = before;
    // Inserted second, not at the end, so a correct rebuild has to place the new row between two
    // old ones.
    grown.insert(grown.begin() + 1, {1, 106, 1, QStringLiteral("pieza")});
    const std::vector<DishLine> other = {{1, 103, 5, QStringLiteral("g")}};
    struct Case {
        const char* name;
        bool weeks;
        const std::vector<DishLine>* after;
        std::vector<std::pair<int, double>> rows;  // number 1's rows after, in record order
        // Guards against a loop that proves little, for instance because a rebuild wrote next to
        // nothing or took the shorter path.
        int killPoints;  // writes of the rebuild, at least
    };
    // Ten diners: 250 x 10, 100 x 10 and 2 x 10.
    const std::vector<std::pair<int, double>> sameRows = {{101, 2500}, {102, 1000}, {105, 20}};
    const std::vector<std::pair<int, double>> grownRows = {
        {101, 2500}, {106, 10}, {102, 1000}, {105, 20}};
    const Case cases[] = {
        {"menu, in place", false, &before, sameRows, 2},
        {"menu, packed", false, &grown, grownRows, 8},
        {"week, in place", true, &before, sameRows, 2},
        {"week, packed", true, &grown, grownRows, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramTable listTable = c.weeks ? ProgramTable::kSemanaIngs : ProgramTable::kMenuIngs;
        const ProgramTable controlTable =
            c.weeks ? ProgramTable::kSemanaIngCtl : ProgramTable::kMenuIngCtl;
        const QString file = File(listTable);
        const PurchaseList list = c.weeks ? PurchaseList::Weeks() : PurchaseList::Menus();
        // Calls Rebuild and not Update, so the list is written even when nothing has changed, and
        // the dishes come from memory instead of the menu tables.
        auto build = [&](int number, const std::vector<DishLine>& lines, int diners) {
            return list.Rebuild(number, Diners({diners}), [&] { return lines; });
        };
        std::vector<int> expectedKeys;
        for (const auto& [key, quantity] : c.rows) expectedKeys.push_back(key);
        // The walk by "Producto" gives keys in ascending order, while the records are in dish
        // order: 106 is second in the file but last in the index.
        std::sort(expectedKeys.begin(), expectedKeys.end());

        bool completed = false;
        int writes = 0;
        for (; writes < 400 && !completed; ++writes) {
            SCOPED_TRACE(writes);
            // Both tables are made anew for each budget, so a pass never inherits deleted rows or
            // repairs from the previous kill. The week tables exist only because of this step.
            ASSERT_TRUE(BuildTable(TableLayoutOf(listTable)).ok());
            ASSERT_TRUE(BuildTable(TableLayoutOf(controlTable)).ok());
            ASSERT_EQ(build(2, other, 4).outcome, PurchaseList::Outcome::kRebuilt);
            // Built between numbers 2 and 3, so the rows under test have foreign rows on both
            // sides that rewriting or packing could damage.
            ASSERT_EQ(build(1, before, 4).outcome, PurchaseList::Outcome::kRebuilt);
            ASSERT_EQ(build(3, other, 4).outcome, PurchaseList::Outcome::kRebuilt);

            auto budget = std::make_shared<core::WriteBudget>();
            budget->writes = writes;
            core::CrashAfterWrites(budget);
            const PurchaseList::Result killed = build(1, *c.after, 10);
            core::CrashAfterWrites(nullptr);
            completed = killed.outcome == PurchaseList::Outcome::kRebuilt;

            // Another copy prints the same list.
            const PurchaseList::Result next = build(1, *c.after, 10);
            ASSERT_EQ(next.outcome, PurchaseList::Outcome::kRebuilt) << next.error.toStdString();
            EXPECT_EQ(KeysInListOrder(file, 1), expectedKeys);
            EXPECT_EQ(LiveRows(file, 1), c.rows);
            EXPECT_EQ(KeysInListOrder(file, 2), std::vector<int>{103});
            EXPECT_EQ(KeysInListOrder(file, 3), std::vector<int>{103});
            // Half-made files from a pack cut short must have been used or removed by this
            // rebuild.
            EXPECT_EQ(Leftovers(), QStringList());
        }
        EXPECT_TRUE(completed);
        // The loop adds one after the pass that completed, so writes - 1 is the budget that
        // sufficed and also the number of kills tried: a rebuild of 2 writes is killed at 0 and 1.
        EXPECT_GE(writes - 1, c.killPoints);
    }
}
