/*
 * Checks that saving price rows stores the new prices and carries each change of price per 100 g
 * up through the recipes that use the ingredient. The tests build small tables whose weights and
 * costs add up, open them shared, save, and read the stored fields back. A save updates the rows
 * it is given in place, so a test that saves twice goes on from the base the first save left. The
 * last test saves through the price window's grid, where the order of the rows decides which of
 * two costs for one recipe stands.
 */
#include <memory>

#include <gtest/gtest.h>

#include "platform/xbase/number_text.h"
#include "purchasing/core/price_save.h"
#include "purchasing/core/price_window_save.h"
#include "purchasing/purchasing_tables.h"

namespace {

// The servers the price window keeps, opened shared as it opens them.
struct OpenTables {
    // EXPECT is used because gtest's ASSERT macros return from the function, which a constructor
    // does not allow. A table that fails to open is recorded as a failure and the test goes on.
    OpenTables() {
        // The loop runs over addresses because an initializer list would have to copy the
        // unique_ptrs themselves.
        for (auto* s : {&prices, &lines, &recipes, &catalogue, &personal})
            *s = std::make_unique<xbase::DbServer>();
        EXPECT_TRUE(prices->Open(QStringLiteral("Precios.DBF")).ok());
        EXPECT_TRUE(lines->Open(QStringLiteral("TlRecetasIng.DBF")).ok());
        EXPECT_TRUE(recipes->Open(QStringLiteral("TlRecetasMast.DBF")).ok());
        EXPECT_TRUE(catalogue->Open(QStringLiteral("TlIngredSA.Dbf")).ok());
        EXPECT_TRUE(personal->Open(QStringLiteral("Personal.DBF")).ok());
    }
    // Lends raw pointers that are valid only while this object lives. The five arguments have the
    // same type, so a swapped pair would still compile and hand the save the wrong table.
    PriceTables tables() const {
        return PriceTables{prices.get(), lines.get(), recipes.get(), catalogue.get(),
                           personal.get()};
    }
    std::unique_ptr<xbase::DbServer> prices, lines, recipes, catalogue, personal;
};

// A save carries the difference between the two prices to the recipes: from is the base they were
// costed with, to is the new price. The name is the same for every key, the row comes flagged as
// modified, and no supplier, price or slot is set, so tests that need those fill them in
// afterwards.
PriceRow Row(qint64 key, double from, double to) {
    PriceRow r;
    r.key = key;
    r.name = QStringLiteral("Arroz");
    r.baseUnit = QStringLiteral("g");
    r.unitWeight = 1;
    r.edible = 1;
    r.per100 = to;
    r.originalPer100 = from;
    r.modified = true;
    return r;
}

class PriceSaveTest : public PurchasingTablesTest {
protected:
    // Ingredients at 6, 4, 1 and 0 per 100 g fill each recipe up to its weight and cost.
    void Fillers() {
        AddIngredient(Catalogue(), 110, QStringLiteral("Pollo"), 6.0);
        AddIngredient(Catalogue(), 111, QStringLiteral("Queso"), 4.0);
        AddIngredient(Catalogue(), 112, QStringLiteral("Tomate"), 1.0);
        AddIngredient(Catalogue(), 113, QStringLiteral("Agua"), 0.0);
    }
    // Ingredient 100 in R1 (4 portions of 250 g, 10.00) with 400 g; R1 in R2 (2 of 200 g,
    // 8.00) with 300 g; R2 in R3 (1 of 250 g, 5.00) with 100 g.
    void ThreeLevels() {
        // This has to be the first ingredient added, because the locking test locks catalogue
        // record 1 and expects it to be this one.
        AddIngredient(Catalogue(), 100, QStringLiteral("Arroz"), 1.0);  // record 1
        Fillers();
        // The figures close at each level. R1 costs 4 × 1.00 + 6 × 6.00 = 40.00, or 10.00 a
        // portion and 4.00 per 100 g. R2 costs 3 × 4.00 + 4.00 = 16.00 for 2 portions, again 4.00
        // per 100 g. R3 costs 4.00 + 1.00 + 0 = 5.00.
        AddRecipe(40001, QStringLiteral("R1"), 4, 250, 10.00);
        // R2 has to stay the second master added, as the locking test finds it by record number.
        AddRecipe(40002, QStringLiteral("R2"), 2, 200, 8.00);
        AddRecipe(40003, QStringLiteral("R3"), 1, 250, 5.00);
        AddLine(40001, 100, 400);
        AddLine(40001, 110, 600);
        AddLine(40002, 40001, 300);
        AddLine(40002, 111, 100);
        AddLine(40003, 40002, 100);
        AddLine(40003, 112, 100);
        AddLine(40003, 113, 50);
    }
    // The servers live only for this call, so the tables are closed again before a test reads
    // them, and a second save starts from what is on disk. Only the rows carry state from one save
    // to the next.
    PriceSaveResult Save(std::vector<PriceRow>& rows) {
        OpenTables open;
        return SavePriceRows(rows, open.tables());
    }
    // The cost of a portion is kept twice, in the master and in field 76 of the personal record,
    // and both must agree. Field 79 holds it per 100 g: 10.50 for a portion of 250 g gives 4.2.
    void ExpectRecipe(double number, double cost, double per100) {
        EXPECT_DOUBLE_EQ(MasterCost(number), cost) << number;
        EXPECT_DOUBLE_EQ(PersonalField(number, 76), cost) << number;
        EXPECT_DOUBLE_EQ(PersonalField(number, 79), per100) << number;
    }
};

TEST_F(PriceSaveTest, APriceChangeClimbsThroughThreeLevelsOfRecipes) {
    ThreeLevels();
    std::vector<PriceRow> rows{Row(100, 1.0, 1.5)};
    PriceSaveResult result = Save(rows);
    EXPECT_EQ(result.report, QString());
    // R1 gains 0.50 × 400 / 100 / 4 portions = 0.50. Its price per 100 g rises by 0.20, so R2
    // gains 0.20 × 3 / 2 = 0.30. R2 rises by 0.15 per 100 g, and R3 takes 100 g of it for its one
    // portion.
    ExpectRecipe(40001, 10.50, 4.2);
    ExpectRecipe(40002, 8.30, 4.15);
    ExpectRecipe(40003, 5.15, 2.06);
    // A saved row is clean and its base moves to the stored price. Without that the next save
    // would carry this change a second time.
    EXPECT_FALSE(rows[0].modified);
    EXPECT_DOUBLE_EQ(rows[0].originalPer100, 1.5);
    ASSERT_EQ(result.recosted.size(), 3u);
    EXPECT_DOUBLE_EQ(result.recosted.at(40002).cost, 8.30);
    EXPECT_DOUBLE_EQ(result.recosted.at(40002).per100, 4.15);

    // The next change starts from the new values.
    rows[0].per100 = 2.0;
    rows[0].modified = true;
    result = Save(rows);
    // Only 2.0 - 1.5 is carried. From a base still at 1.0 the whole 1.00 would be added to 10.50
    // and give 11.50.
    ExpectRecipe(40001, 11.00, 4.4);
    ExpectRecipe(40002, 8.60, 4.3);
    ExpectRecipe(40003, 5.30, 2.12);
    EXPECT_TRUE(result.tones.empty());
    EXPECT_TRUE(m_notifier.pitchedTones().empty());
}

TEST_F(PriceSaveTest, APriceThatGoesUpAndBackDownLeavesEveryCostWhereItWas) {
    ThreeLevels();
    struct Costs {
        double cost, per100;
    };
    // Reads the stored values afresh at each call, so the same lambda serves before and after the
    // saves.
    const auto costs = [this] {
        std::vector<Costs> out;
        for (double r : {40001, 40002, 40003}) out.push_back({MasterCost(r), PersonalField(r, 79)});
        return out;
    };
    const std::vector<Costs> before = costs();
    std::vector<PriceRow> rows{Row(100, 1.0, 1.0)};
    // 128 saves: up in three steps whose line changes round at every level, back down in one.
    const double prices[] = {1.1113, 1.2347, 1.3571, 1.0};
    // This makes 32 full rounds that end on the starting price. An error of even half a cent per
    // round would add up to 0.16, far outside the 0.01 allowed below.
    for (int i = 0; i < 128; ++i) {
        rows[0].per100 = prices[i % 4];
        rows[0].modified = true;
        EXPECT_EQ(Save(rows).report, QString());
    }
    const std::vector<Costs> after = costs();
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_NEAR(after[i].cost, before[i].cost, 0.01) << i;
        EXPECT_NEAR(after[i].per100, before[i].per100, 0.01) << i;
    }
    // The top recipe, which gets the change through two others, must come back exactly and not
    // just within the tolerance.
    EXPECT_DOUBLE_EQ(after[2].cost, 5.00);
}

TEST_F(PriceSaveTest, TwoLinesOfOneIngredientAreCostedOnceAtTheirExactShare) {
    Fillers();
    AddIngredient(Catalogue(), 101, QStringLiteral("Sal"), 1.0);
    // The recipe costs 0.25 + 0.25 + 0.50 = 1.00 before the change.
    AddRecipe(40004, QStringLiteral("R4"), 1, 100, 1.00);
    AddLine(40004, 101, 25);
    AddLine(40004, 101, 25);
    AddLine(40004, 112, 50);
    std::vector<PriceRow> rows{Row(101, 1.0, 1.5)};  // each line: 1.5 × 25 / 100 = 0.375
    const PriceSaveResult result = Save(rows);
    // The two lines add 2 × 0.125 = 0.25. Rounding each line to cents before adding would give
    // 0.13 twice and a cost of 1.26.
    ExpectRecipe(40004, 1.25, 1.25);
    EXPECT_EQ(result.recosted.size(), 1u);
}

TEST_F(PriceSaveTest, ARecipeThatContainsItselfEndsAndOneWithoutPortionsIsLeftAlone) {
    Fillers();
    AddIngredient(Catalogue(), 102, QStringLiteral("Harina"), 1.0);
    // At 2.00 for 200 g the dough costs 1.00 per 100 g, so its lines are 1.00 for the flour, 0.50
    // for itself and 0.50 for the tomato.
    AddRecipe(40005, QStringLiteral("Masa madre"), 1, 200, 2.00);
    AddLine(40005, 102, 100);
    AddLine(40005, 40005, 50);  // it feeds itself
    AddLine(40005, 112, 50);
    AddRecipe(40006, QStringLiteral("Sin porciones"), 0, 200, 3.00);
    AddLine(40006, 102, 100);
    AddRecipe(40007, QStringLiteral("Usa la masa"), 1, 100, 1.00);
    AddLine(40007, 40005, 100);
    std::vector<PriceRow> rows{Row(102, 1.0, 2.0)};
    const PriceSaveResult result = Save(rows);
    ExpectRecipe(40005, 3.00, 1.5);  // its own line at the price it had, not applied again
    // The dough went from 1.00 to 1.50 per 100 g and this recipe takes 100 g of it, so the loop
    // below does not stop the change from climbing further.
    ExpectRecipe(40007, 1.50, 1.5);
    // There is no number of portions to divide by, so the stored cost and price per 100 g stay as
    // they were and the report names the recipe.
    EXPECT_DOUBLE_EQ(MasterCost(40006), 3.00);
    EXPECT_DOUBLE_EQ(PersonalField(40006, 79), 1.5);
    EXPECT_TRUE(
        result.report.contains(QStringLiteral(u"40005 \"Masa madre\" se contiene a sí misma")))
        << result.report.toStdString();
    EXPECT_TRUE(
        result.report.contains(QStringLiteral(u"40006 \"Sin porciones\" tiene 0 porciones")))
        << result.report.toStdString();
    // Recipes that could not be costed do not hold the row back: the ingredient itself was stored.
    EXPECT_FALSE(rows[0].modified);
}

TEST_F(PriceSaveTest, MissingRecordsSoundTheirTonesAndAreNamed) {
    AddIngredient(Catalogue(), 103, QStringLiteral("Aceite"), 1.0);
    AddLine(40008, 103, 100);  // a line whose recipe has no master
    {
        xbase::DbServer t;  // a master without its personal record
        // The exclusive open has to end before the save, which opens the same table shared.
        ASSERT_TRUE(t.Open(Masters(), xbase::DbServer::Share::kExclusive).ok());
        ASSERT_TRUE(t.Append().ok());
        ASSERT_TRUE(t.FieldPut(u"Campo01", 40009).ok());
        ASSERT_TRUE(t.FieldPut(u"Campo07", 1).ok());
        ASSERT_TRUE(t.FieldPut(u"Campo71", 100).ok());
        ASSERT_TRUE(t.FieldPut(u"Campo72", 1.0).ok());
        ASSERT_TRUE(t.Close().ok());
    }
    AddLine(40009, 103, 100);
    std::vector<PriceRow> rows{Row(103, 1.0, 2.0)};
    const PriceSaveResult result = Save(rows);
    // The window sounds them; the save only asks for them.
    using Tone = CostPropagation::Tone;
    // Comparing whole vectors fixes the number of tones and their order as well as their values.
    EXPECT_EQ(result.tones, (std::vector<Tone>{{100, 3}, {200, 5}}));
    EXPECT_TRUE(m_notifier.pitchedTones().empty());
    // The missing personal record does not stop the master from being costed: 1.0 + (2.0 - 1.0) ×
    // 100 / 100 / 1 portion.
    EXPECT_DOUBLE_EQ(MasterCost(40009), 2.0);
    EXPECT_TRUE(result.report.contains(QStringLiteral("40008"))) << result.report.toStdString();
    EXPECT_TRUE(result.report.contains(QStringLiteral("40009"))) << result.report.toStdString();
}

TEST_F(PriceSaveTest, EverySlotWithASupplierIsWrittenAndTheChosenOneReachesTheRecord) {
    // The new prices follow from the 0.8 edible part: 50 for 2 Kg is 50 / (2000 × 0.8) × 100 =
    // 3.125, and 70 gives 4.375.
    AddIngredient(Catalogue(), 104, QStringLiteral("Papa"), 0, QStringLiteral("pieza"), 200, 0.8);
    AddIngredient(Personal(), 20001, QStringLiteral("Salsa"), 0);
    PriceRow papa = Row(104, 0, 3.125);
    papa.baseUnit = QStringLiteral("pieza");
    papa.unitWeight = 200;
    // Slot 1 is left empty between the two filled ones, so the save must step over a gap and not
    // stop at it.
    papa.slots[0] = PriceSlot{3, 50, QStringLiteral("Kg"), 2, 3.125, QStringLiteral("C")};
    papa.slots[2] = PriceSlot{7, 70, QStringLiteral("Kg"), 2, 4.375, QStringLiteral("G")};
    papa.supplier = 3;
    papa.price = 50;
    papa.unit = QStringLiteral("Kg");
    papa.quantity = 2;
    // This key is stored in the personal table while 104 is in the catalogue, so one save has to
    // write to both.
    PriceRow salsa = Row(20001, 0, 1.25);
    salsa.slots[1] = PriceSlot{9, 12.5, QStringLiteral("litro"), 1, 1.25, QStringLiteral("N")};
    salsa.supplier = 9;
    salsa.price = 12.5;
    salsa.unit = QStringLiteral("litro");
    salsa.quantity = 1;
    std::vector<PriceRow> rows{papa, salsa};
    EXPECT_EQ(Save(rows).report, QString());

    xbase::DbServer prices;
    ASSERT_TRUE(prices.Open(Prices()).ok());
    // Three of the slots have a supplier, and the empty ones leave no record behind.
    ASSERT_EQ(prices.LastRec(), 3);
    ASSERT_TRUE(prices.SetOrder(QStringLiteral("PRODUCTO")).ok());
    struct Stored {
        double product, supplier, price, quantity, per100;
        QString unit;
    };
    const Stored expected[] = {{104, 3, 50, 2, 3.125, QStringLiteral("Kg")},
                               {104, 7, 70, 2, 4.375, QStringLiteral("Kg")},
                               {20001, 9, 12.5, 1, 1.25, QStringLiteral("litro")}};
    // Walking the index instead of the record numbers also shows that the new records were added
    // to it. The expected rows are in product order.
    ASSERT_TRUE(prices.GoTop());
    for (const Stored& s : expected) {
        ASSERT_FALSE(prices.Eof());
        EXPECT_EQ(prices.FieldGet(u"PRODUCTO").number(), s.product);
        EXPECT_EQ(prices.FieldGet(u"PROVEEDOR").number(), s.supplier);
        EXPECT_EQ(prices.FieldGet(u"PRECIO").number(), s.price);
        EXPECT_EQ(prices.FieldGet(u"CANT_CMP").number(), s.quantity);
        EXPECT_EQ(prices.FieldGet(u"PRECIO_100").number(), s.per100);
        EXPECT_EQ(prices.FieldGet(u"UNIDAD_CMP").string().trimmed(), s.unit);
        // Skip must succeed after the last record too, where it moves to the end of the table.
        ASSERT_TRUE(prices.Skip());
    }
    // Fields 75 to 80; the content of 0 was filled from the content rule (a kilo of 200 g
    // pieces is 5 pieces).
    const auto record = [](const QString& file, double key, int pos) {
        return Field(file, u"Campo02", key, pos);
    };
    EXPECT_EQ(record(Catalogue(), 104, 75).number(), 3);
    EXPECT_EQ(record(Catalogue(), 104, 76).number(), 50);
    EXPECT_EQ(record(Catalogue(), 104, 77).string().trimmed(), QStringLiteral("Kg"));
    EXPECT_EQ(record(Catalogue(), 104, 78).number(), 2);
    EXPECT_EQ(record(Catalogue(), 104, 79).number(), 3.125);
    EXPECT_EQ(record(Catalogue(), 104, 80).number(), 5);
    // The filled content goes back into the caller's row as well as into the record.
    EXPECT_EQ(rows[0].content, 5);
    EXPECT_EQ(record(Personal(), 20001, 75).number(), 9);
    EXPECT_EQ(record(Personal(), 20001, 79).number(), 1.25);
    // The row was made with the name "Arroz", so this shows that a save leaves the ingredient's
    // stored name alone.
    EXPECT_EQ(record(Catalogue(), 104, 3).string().trimmed(), QStringLiteral("Papa"));
}

TEST_F(PriceSaveTest, ALockedRecordIsSkippedNamedAndItsRowStaysModified) {
    ThreeLevels();
    xbase::DbServer other;  // another user holds the rice's record
    ASSERT_TRUE(other.Open(Catalogue()).ok());
    // Locks belong to the server that took them, so this one keeps the save's own catalogue server
    // out.
    ASSERT_TRUE(other.RLock(1).ok());
    std::vector<PriceRow> rows{Row(100, 1.0, 1.5)};
    PriceSaveResult result = Save(rows);
    // The row keeps its flag and its old base, which lets a later save carry the full 0.50.
    EXPECT_TRUE(rows[0].modified);
    EXPECT_DOUBLE_EQ(rows[0].originalPer100, 1.0);
    EXPECT_TRUE(
        result.report.contains(QStringLiteral(u"Ingrediente \"Arroz\": El registro está en uso")))
        << result.report.toStdString();
    EXPECT_DOUBLE_EQ(MasterCost(40001), 10.00);  // no change carried while the row waits

    // Once free, the next save applies the change once; a locked recipe is named and skipped.
    ASSERT_TRUE(other.Unlock().ok());
    xbase::DbServer masters;
    ASSERT_TRUE(masters.Open(Masters()).ok());
    ASSERT_TRUE(masters.RLock(2).ok());  // R2
    result = Save(rows);
    EXPECT_FALSE(rows[0].modified);
    ExpectRecipe(40001, 10.50, 4.2);
    // R2 is skipped, so it passes no change on and R3 stays at its old cost as well, while R1
    // below them is already re-costed.
    EXPECT_DOUBLE_EQ(MasterCost(40002), 8.00);
    EXPECT_DOUBLE_EQ(MasterCost(40003), 5.00);
    EXPECT_TRUE(
        result.report.contains(QStringLiteral(u"Receta 40002 \"R2\": El registro está en uso")))
        << result.report.toStdString();
}

// The price window's rows: one per PriceRow in pick-list order, shown by name.
struct WindowRows {
    // Later rows with the same key would replace earlier ones in rowOfKey, so the keys of the list
    // should be distinct.
    explicit WindowRows(const std::vector<PriceRow>& list) {
        grid::Rows values;
        for (const PriceRow& r : list) {
            values.push_back(PriceRowValues(r));
            // Taken after the push, the size is the row's record number counted from 1, as GoTo
            // and RecNo count.
            rowOfKey.insert(r.key, int64_t(values.size()));
        }
        rows = std::make_unique<grid::bArrayServer>(std::move(values), PriceFields());
        // Ordering by name changes how the rows are visited but not their record numbers, so
        // rowOfKey stays valid.
        rows->SetOrder(QStringLiteral("Alimento"));
    }
    // The key must be in the list: an absent one yields 0, and 0 - 1 would index far outside the
    // rows.
    PriceRow At(qint64 key) const { return PriceRowFrom(rows->rows()[size_t(rowOfKey.value(key) - 1)]); }
    std::unique_ptr<grid::bArrayServer> rows;
    QHash<qint64, int64_t> rowOfKey;
};

TEST_F(PriceSaveTest, TheWindowSavesItsRowsInNameOrderAndShowsWhatWasStoredLast) {
    // Two recipes of 4 portions of 250 g at 10.00, each priced by hand at 15.00 in the same
    // save as an ingredient it uses with 400 g goes from 1.00 to 1.50 per 100 g (re-costing it
    // to 10.50). "Arroz con leche" comes before its "Leche" by name, "Zanahorias glaseadas"
    // after its "Mantequilla"; in the pick list both ingredients come first.
    AddIngredient(Catalogue(), 100, QStringLiteral("Leche"), 1.0);
    AddIngredient(Catalogue(), 101, QStringLiteral("Mantequilla"), 1.0);
    Fillers();
    AddRecipe(40001, QStringLiteral("Arroz con leche"), 4, 250, 10.00);
    AddRecipe(40002, QStringLiteral("Zanahorias glaseadas"), 4, 250, 10.00);
    AddLine(40001, 100, 400);
    AddLine(40001, 110, 600);
    AddLine(40002, 101, 400);
    AddLine(40002, 110, 600);
    auto named = [](PriceRow r, const char16_t* name, double price) {
        r.name = QString::fromUtf16(name);
        r.price = price;
        return r;
    };
    std::vector<PriceRow> list{
        named(Row(100, 1.0, 1.5), u"Leche", 0),
        named(Row(101, 1.0, 1.5), u"Mantequilla", 0),
        named(Row(40001, 4.0, 6.0), u"Arroz con leche", 15.0),
        named(Row(40002, 4.0, 6.0), u"Zanahorias glaseadas", 15.0),
        named(Row(20001, 2.0, 2.0), u"Sal", 0),
    };
    // The test adds no record for this ingredient. Its row is only the place where the window
    // stands, and the save has to pass it over.
    list.back().modified = false;
    WindowRows window(list);
    ASSERT_TRUE(window.rows->GoTo(window.rowOfKey.value(20001)));

    OpenTables open;
    // Rows are visited as Arroz con leche, Leche, Mantequilla, Zanahorias glaseadas. In pick-list
    // order both ingredients would come first and both recipes would end at 15.00.
    const PriceSaveResult result = SaveModifiedPriceRows(*window.rows, window.rowOfKey, open.tables());
    EXPECT_EQ(result.report, QString());
    EXPECT_TRUE(PriceSaveAnswer(result).saved());

    // "Arroz con leche" was priced, then re-costed through its milk: the re-costing stands.
    EXPECT_DOUBLE_EQ(PersonalField(40001, 76), 10.50);
    // The re-costing gives 10.00 + 0.50, not 15.00 + 0.50, and 10.50 for 250 g is 4.2 per 100 g.
    EXPECT_DOUBLE_EQ(PersonalField(40001, 79), 4.2);
    const PriceRow rice = window.At(40001);
    // The grid must show the re-costed figures and not the typed 15.00, and take them as its new
    // base.
    EXPECT_DOUBLE_EQ(rice.price, 10.50);
    EXPECT_DOUBLE_EQ(rice.per100, 4.2);
    EXPECT_DOUBLE_EQ(rice.originalPer100, 4.2);
    EXPECT_FALSE(rice.modified);
    // "Zanahorias glaseadas" was re-costed through its butter, then priced: the price stands.
    EXPECT_DOUBLE_EQ(PersonalField(40002, 76), 15.0);
    EXPECT_DOUBLE_EQ(PersonalField(40002, 79), 6.0);
    const PriceRow carrots = window.At(40002);
    EXPECT_DOUBLE_EQ(carrots.price, 15.0);
    EXPECT_DOUBLE_EQ(carrots.per100, 6.0);
    EXPECT_DOUBLE_EQ(carrots.originalPer100, 6.0);
    EXPECT_FALSE(carrots.modified);
    // The ingredients' rows are clean with their new base; the window stays on its row.
    EXPECT_FALSE(window.At(100).modified);
    EXPECT_DOUBLE_EQ(window.At(100).originalPer100, 1.5);
    // The save moves through the rows to do its work, so it has to put the position and the order
    // back.
    EXPECT_EQ(window.rows->RecNo(), window.rowOfKey.value(20001));
    EXPECT_EQ(window.rows->OrderName(), QStringLiteral("Alimento"));
}

}  // namespace
