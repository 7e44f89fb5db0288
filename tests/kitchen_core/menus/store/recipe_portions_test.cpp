// One portion of a recipe as its lines weigh and cost it, for the menus that serve it: a recipe
// inside a recipe weighs its own portion, one that contains itself or cannot be weighed is left
// to its record.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "data/data_folder_fixture.h"
#include "data/schema.h"
#include "data/table_rows.h"
#include "menus/menu_fixture.h"
#include "menus/store/recipe_portions.h"
#include "platform/xbase/db_server.h"

namespace {

using table_rows::Append;

class RecipePortionsTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        // The personal foods: 20001 in g at 2.50 per 100 g, 20003 in cups of 240 g at 0.80.
        ASSERT_NO_FATAL_FAILURE(menu_fixture::BuildKitchenFolder(
            {ProgramTable::kTlRecetasIng, ProgramTable::kTlRecetasMast}));
        const QString masters = TableFile(ProgramTable::kTlRecetasMast);
        const QString lines = TableFile(ProgramTable::kTlRecetasIng);
        const QString personal = TableFile(ProgramTable::kPersonal);
        // 40001, 4 portions: 200 g of 20001 and 2 cups of 20003 (480 g).
        // 40002, 2 portions: a portion of 40001 and 100 g of 20001.
        // 40003, 1 portion: a portion of itself (its record: 50 g at 2.50) and 50 g of 20001.
        // 40004, 1 portion: 3 "pieza" of 20001, which is weighed in grams only.
        // 40005: lines without a master record.
        Append(masters, {{{"Campo01", 40001}, {"Campo07", 4}},
                         {{"Campo01", 40002}, {"Campo07", 2}},
                         {{"Campo01", 40003}, {"Campo07", 1}},
                         {{"Campo01", 40004}, {"Campo07", 1}}});
        struct RecipeLine {
            int recipe, component;
            double quantity;
            const char16_t* unit;
        };
        const RecipeLine recipeLines[] = {
            {40001, 20001, 200, u"g"},      {40001, 20003, 2, u"taza"},
            {40002, 40001, 1, u"porción"},  {40002, 20001, 100, u"g"},
            {40003, 40003, 1, u"porción"},  {40003, 20001, 50, u"g"},
            {40004, 20001, 3, u"pieza"},    {40005, 20001, 10, u"g"},
        };
        {
            xbase::DbServer t;
            ASSERT_TRUE(t.Open(lines, xbase::DbServer::Share::kExclusive).ok());
            for (const RecipeLine& l : recipeLines) {
                ASSERT_TRUE(t.Append().ok());
                ASSERT_TRUE(t.FieldPut(u"RIRECETA", l.recipe).ok());
                ASSERT_TRUE(t.FieldPut(u"RICVEING", l.component).ok());
                ASSERT_TRUE(t.FieldPut(u"RICANTIDAD", l.quantity).ok());
                ASSERT_TRUE(t.FieldPut(u"RIUNIDAD", QString::fromUtf16(l.unit)).ok());
            }
            ASSERT_TRUE(t.Close().ok());
        }
        for (int key : {40001, 40002, 40003, 40004, 40005}) {
            // What a save would keep: the grams and price rounded, here plainly other ones.
            Append(personal, {{{"Campo02", key},
                               {"Campo06", QStringLiteral(u"porción")},
                               {"Campo07", 50.0},
                               {"Campo08", 1.0},
                               {"Campo79", 2.5}}});
        }
        for (const QString& file : {TableFile(ProgramTable::kTlIngredSA), personal}) {
            m_servers.emplace_back(std::make_unique<xbase::DbServer>());
            ASSERT_TRUE(m_servers.back()->Open(file, xbase::DbServer::Share::kShared, true).ok());
        }
        for (const auto& [file, tag] : {std::pair{lines, QStringLiteral("RECETA")},
                                        std::pair{masters, QStringLiteral("NUMERO")}}) {
            m_servers.emplace_back(std::make_unique<xbase::DbServer>());
            ASSERT_TRUE(m_servers.back()->Open(file, xbase::DbServer::Share::kShared, true).ok());
            ASSERT_TRUE(m_servers.back()->SetOrder(tag).ok());
        }
    }
    void TearDown() override {
        for (auto& s : m_servers) (void)s->Close();
        DataFolderTest::TearDown();
    }

    RecipePortions Portions(bool withRecipes = true) {
        return RecipePortions(m_servers[0].get(), m_servers[1].get(),
                              withRecipes ? m_servers[2].get() : nullptr,
                              withRecipes ? m_servers[3].get() : nullptr);
    }

    std::vector<std::unique_ptr<xbase::DbServer>> m_servers;
};

TEST_F(RecipePortionsTest, APortionIsWhatItsLinesWeighAndCostOverThePortions) {
    struct Case {
        const char* name;
        double key;
        std::optional<RecipePortion> portion;
    };
    const Case cases[] = {
        // 680 g and 8.84 over 4 portions: 170 g at 1.30 per 100 g.
        {"ingredients", 40001, RecipePortion{170, 1.3}},
        // A portion of 40001 (170 g at 1.30) and 100 g at 2.50: 270 g costing 4.71, over 2.
        {"a recipe inside", 40002, RecipePortion{135, 471.0 / 270}},
        // Its own portion counts as its record says: 50 g and 50 g, both at 2.50.
        {"a recipe inside itself", 40003, RecipePortion{100, 2.5}},
        {"a unit without weight", 40004, std::nullopt},
        {"no master record", 40005, std::nullopt},
        {"no such recipe", 40009, std::nullopt},
    };
    RecipePortions portions = Portions();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<RecipePortion> got = portions.Of(c.key);
        ASSERT_EQ(got.has_value(), c.portion.has_value());
        if (!got) continue;
        EXPECT_NEAR(got->grams, c.portion->grams, 1e-9);
        EXPECT_NEAR(got->price100, c.portion->price100, 1e-9);
        // Asked again, the same.
        EXPECT_NEAR(portions.Of(c.key)->grams, c.portion->grams, 1e-9);
    }
    // Without the recipe tables every recipe keeps its record's figures.
    EXPECT_FALSE(Portions(false).Of(40001).has_value());
}

}  // namespace
