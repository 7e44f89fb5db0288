/*
 * Saves, lists and reloads kitchen menus through the store and checks the result in the DBF tables
 * of a folder built for the run. The store works on table servers owned by the fixture, so a test
 * can read back through the same servers what a save wrote, and record positions and locks are
 * shared between the two. A draft carries its number, date, time and stamp from one save to the
 * next. Refused saves are checked by comparing a snapshot of the folder taken before with one
 * taken after. One test needs no tables and checks how totals become display columns.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>

#include "data/data_folder_fixture.h"
#include "data/lookup_lists.h"
#include "data/quantities.h"
#include "data/schema.h"
#include "data/shared_servers.h"
#include "data/table_builders.h"
#include "menus/menu_fixture.h"
#include "menus/store/menu_rows.h"
#include "menus/store/menu_store.h"
#include "platform/notify/notifier.h"
#include "platform/xbase/db_server.h"

namespace {

using menu_fixture::Line;

// The hour, minute and second have one digit each, so the expected text "09:05:07" also shows that
// the stored time is padded with zeros.
const QDateTime kNow(QDate(2026, 3, 14), QTime(9, 5, 7));

// The servers are members, so a test can lock, delete or append records itself between two calls
// of the store.
class MenuStoreTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        // A fatal assertion inside a helper returns from that helper alone; this wrapper makes
        // SetUp stop too, before it opens tables that may not have been built.
        ASSERT_NO_FATAL_FAILURE(menu_fixture::BuildKitchenFolder(
            {ProgramTable::kMenuMaster, ProgramTable::kMenuDetail}));
        ASSERT_TRUE(ingreds.Open(TableFile(ProgramTable::kTlIngredSA)).ok());
        ASSERT_TRUE(personal.Open(TableFile(ProgramTable::kPersonal)).ok());
        ASSERT_TRUE(master.Open(TableFile(ProgramTable::kMenuMaster)).ok());
        ASSERT_TRUE(detail.Open(QStringLiteral("MenuDetail.DBF")).ok());
        ASSERT_TRUE(general.Open(TableFile(ProgramTable::kTalvenoraSA)).ok());
    }
    void TearDown() override {
        // The servers outlive TearDown because they are members, so they are closed here, before
        // the base class takes its turn.
        for (auto* s : {&ingreds, &personal, &master, &detail, &general}) (void)s->Close();
        DataFolderTest::TearDown();
    }

    // Each call makes a new store over the same five servers. What one save leaves for the next is
    // therefore in the tables and in the draft, not in a store object.
    MenuStore Store() { return MenuStore({&ingreds, &personal, &master, &detail, &general}); }

    // "M1": 150 g of the solid food for breakfast, 250 ml of the liquid for lunch, no dinner.
    MenuDraft FixtureMenu() {
        MenuDraft d;
        d.name = QStringLiteral("M1");
        d.diners = 1;
        // Index 0 holds meal position 1, so the stored meal number is the index plus one. Dinner,
        // at index 2, stays blank on purpose.
        for (int i = 0; i < 3; ++i) d.meals.push_back(BlankMealRows(xbase::Value(0), 0));
        d.meals[0][0] = Line(1, 20001, 150, QStringLiteral("g"), QStringLiteral("g"));
        d.meals[1][0] = Line(1, 20002, 250, QStringLiteral("ml"), QStringLiteral("ml"));
        return d;
    }

    // Leaves the master table on the record asked for; the name, date and hour checks that follow
    // a call read that same record without moving again.
    double Master(int64_t rec, const char16_t* field) {
        master.GoTo(rec);
        return master.FieldGet(QStringView(field)).number();
    }

    xbase::DbServer ingreds, personal, master, detail, general;
};

// The name rule is the save's own: a blank name is refused before anything is weighed,
// locked, numbered or written, and nobody is told but through the answer.
TEST_F(MenuStoreTest, ABlankNameIsRefusedBeforeAnythingElse) {
    const auto before = Snapshot();
    for (const QString& name : {QString(), QStringLiteral("   ")}) {
        MenuDraft d = FixtureMenu();
        d.name = name;
        // This unit would be refused as well, so the message received tells which of the two
        // checks runs first.
        d.meals[1][0] = Line(1, 20002, 2, QStringLiteral("pieza"), QStringLiteral("ml"));
        const MenuDraft untouched = d;
        const SaveAnswer answer = Store().Save(d, kNow);
        EXPECT_EQ(answer.kind, SaveAnswer::Kind::kRefused);
        EXPECT_EQ(answer.message, QStringLiteral(u"Debe indicar el nombre del menú"))
            << "the name comes before the unit";
        EXPECT_EQ(d.number, 0);
        EXPECT_TRUE(d.meals == untouched.meals) << "the rows are not even weighed";
    }
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(m_notifier.entries().empty());
}

TEST_F(MenuStoreTest, SavesANewMenuWithEachMealAndTheTotal) {
    MenuDraft d = FixtureMenu();
    ASSERT_TRUE(Store().Save(d, kNow));
    EXPECT_TRUE(m_notifier.entries().empty());
    // A draft with number 0 is a new menu; the save writes the number, date and time it used back
    // into the draft.
    EXPECT_EQ(d.number, 1);
    EXPECT_EQ(d.date, kNow.date());
    EXPECT_EQ(d.time, QStringLiteral("09:05:07"));
    // The general table keeps the last number given out, which must agree with the one in the
    // draft.
    general.GoTo(1);
    EXPECT_EQ(general.FieldGet(u"NUMMENU").number(), 1);

    // Records (1,0) to (1,3) in that order: energy, protein, liquids, cost.
    ASSERT_EQ(master.LastRec(), 4);
    struct Expected {
        int meal;
        double energy, protein, liquids, cost;
    };
    // Row 0 is the sum of the meals: energy 540 + 155 = 695, protein 10.5 + 8 = 18.5, cost 3.75 +
    // 3 = 6.75. The blank dinner still gets a record, all zeros.
    const Expected rows[] = {{0, 695, 18.5, 220, 6.75},
                             {1, 540, 10.5, 0, 3.75},
                             {2, 155, 8.0, 220, 3.0},
                             {3, 0, 0, 0, 0}};
    for (int rec = 1; rec <= 4; ++rec) {
        const Expected& e = rows[rec - 1];
        SCOPED_TRACE(rec);
        EXPECT_EQ(Master(rec, u"Campo01"), 1);
        EXPECT_EQ(Master(rec, u"Campo04"), e.meal);
        // Character fields come back padded to their width, hence the trim before comparing.
        EXPECT_EQ(master.FieldGet(u"Campo02").string().trimmed(), QStringLiteral("M1"));
        EXPECT_EQ(Master(rec, u"Campo03"), 1);
        EXPECT_DOUBLE_EQ(Master(rec, u"Campo05"), e.energy);
        EXPECT_DOUBLE_EQ(Master(rec, u"Campo07"), e.protein);
        EXPECT_DOUBLE_EQ(Master(rec, u"Campo53"), e.liquids);
        EXPECT_DOUBLE_EQ(Master(rec, u"Campo54"), e.cost);
        EXPECT_EQ(master.FieldGet(u"Fecha").date(), kNow.date());
        EXPECT_EQ(master.FieldGet(u"Hora").string(), QStringLiteral("09:05:07"));
        EXPECT_DOUBLE_EQ(Master(rec, u"Campo51"), 0);  // never written
    }

    // Blank rows leave no line: three meals of rows give two records here.
    ASSERT_EQ(detail.LastRec(), 2);
    struct LineExpected {
        int meal, key;
        double quantity;
        const char* unit;
    };
    const LineExpected lines[] = {{1, 20001, 150, "g"}, {2, 20002, 250, "ml"}};
    for (int rec = 1; rec <= 2; ++rec) {
        const LineExpected& e = lines[rec - 1];
        detail.GoTo(rec);
        EXPECT_EQ(detail.FieldGet(u"NUMERO").number(), 1);
        EXPECT_EQ(detail.FieldGet(u"COMIDA").number(), e.meal);
        EXPECT_EQ(detail.FieldGet(u"ORDEN").number(), 1);
        EXPECT_EQ(detail.FieldGet(u"CLAVE").number(), e.key);
        EXPECT_EQ(detail.FieldGet(u"CANTIDAD").number(), e.quantity);
        EXPECT_EQ(detail.FieldGet(u"UNIDAD").string().trimmed(), QString::fromUtf8(e.unit));
        EXPECT_EQ(detail.FieldGet(u"UNIDADB").string().trimmed(), QString::fromUtf8(e.unit));
        EXPECT_EQ(detail.FieldGet(u"PesoUnit").number(), 1);
        EXPECT_EQ(detail.FieldGet(u"PorComes").number(), 1);
    }
}

// The menu is saved first, so the refused save has something it could have overwritten. The extra
// breakfast line and the new name are acceptable by themselves and must still not get through
// beside the bad unit.
TEST_F(MenuStoreTest, AUnitWithoutWeightSavesNothingAtAll) {
    MenuDraft d = FixtureMenu();
    ASSERT_TRUE(Store().Save(d, kNow));
    d.meals[0][1] = Line(2, 20001, 10, QStringLiteral("g"), QStringLiteral("g"));
    d.meals[1][0] = Line(1, 20002, 2, QStringLiteral("pieza"), QStringLiteral("ml"));
    d.name = QStringLiteral("Otro nombre");
    for (auto* s : {&master, &detail, &general}) ASSERT_TRUE(s->Unlock().ok());
    const auto before = Snapshot();
    m_notifier.clear();

    // Saved a minute later, so a draft touched by the refusal would show 09:06:07 in the time
    // check below.
    const SaveAnswer refused = Store().Save(d, kNow.addSecs(60));
    EXPECT_FALSE(refused);
    EXPECT_TRUE(m_notifier.entries().empty()) << "the window shows the answer, once";
    EXPECT_EQ(refused.kind, SaveAnswer::Kind::kRefused);
    // The unit typed as "pieza" appears in capitals in the message.
    EXPECT_EQ(refused.message,
              QStringLiteral(u"No se puede determinar el peso con la unidad indicada PIEZA Favor "
                             u"de substituírla por ml, g, Kg, ml, o litro"));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(d.time, QStringLiteral("09:05:07"));

    // A new menu that fails takes no number.
    MenuDraft fresh = d;
    // Number 0 turns the copy into a new menu, which takes the path that would hand out a number.
    fresh.number = 0;
    EXPECT_FALSE(Store().Save(fresh, kNow));
    EXPECT_EQ(fresh.number, 0);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(MenuStoreTest, ARecordHeldElsewhereIsInUseAndNothingIsWritten) {
    MenuDraft d = FixtureMenu();
    ASSERT_TRUE(Store().Save(d, kNow));
    xbase::DbServer other;
    ASSERT_TRUE(other.Open(QStringLiteral("MenuDetail.DBF")).ok());
    // Record 2 is the lunch line of the menu just saved.
    ASSERT_TRUE(other.GoTo(2));
    ASSERT_TRUE(other.RLock().ok());
    const auto before = Snapshot();
    m_notifier.clear();

    d.diners = 40;
    // This new menu has no line in the locked record, yet its save is refused too and it keeps
    // number 0.
    MenuDraft fresh = FixtureMenu();
    const SaveAnswer first = Store().Save(d, kNow);
    EXPECT_FALSE(Store().Save(fresh, kNow));
    EXPECT_EQ(fresh.number, 0);
    // The store tells nobody: the answer is the window's to show.
    EXPECT_TRUE(m_notifier.entries().empty());
    EXPECT_EQ(first.kind, SaveAnswer::Kind::kInUse);
    EXPECT_TRUE(first.message.contains(QStringLiteral("La tabla MenuDetail.DBF")));
    EXPECT_TRUE(first.message.contains(QStringLiteral("en uso")));
    (void)other.Close();
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(MenuStoreTest, ASaveOverAnotherUsersSaveIsRefusedAndWritesNothing) {
    MenuDraft mine = FixtureMenu();
    ASSERT_TRUE(Store().Save(mine, kNow));
    // Another copy of the program on the same folder loads the menu and saves it a minute
    // later with 40 diners.
    xbase::DbServer ingreds2(TableFile(ProgramTable::kTlIngredSA)),
        personal2(TableFile(ProgramTable::kPersonal)),
        master2(TableFile(ProgramTable::kMenuMaster)), detail2(QStringLiteral("MenuDetail.DBF")),
        general2(TableFile(ProgramTable::kTalvenoraSA));
    // A second store with its own servers on the same files has its own record positions and
    // locks, as another running program would.
    MenuStore other({&ingreds2, &personal2, &master2, &detail2, &general2});
    // The copy carries the same stamp as the first draft, as if both users had loaded the menu at
    // the same moment. The save below changes the stored stamp, and the first draft's no longer
    // matches.
    MenuDraft theirs = mine;
    theirs.diners = 40;
    ASSERT_TRUE(other.Save(theirs, kNow.addSecs(60)));
    const auto before = Snapshot();

    mine.meals[0][0] = Line(1, 20001, 300, QStringLiteral("g"), QStringLiteral("g"));
    const SaveAnswer answer = Store().Save(mine, kNow.addSecs(120));
    EXPECT_EQ(answer.kind, SaveAnswer::Kind::kRefused);
    EXPECT_EQ(answer.message, QStringLiteral(u"El menú fue modificado por otro usuario; vuelva a "
                                             u"cargarlo antes de guardar"));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(mine.time, QStringLiteral("09:05:07")) << "the draft keeps what it loaded";

    // Loaded again, it saves.
    mine.date = theirs.date;
    mine.time = theirs.time;
    // The current stamp lets the save through. The draft keeps its own rows and its 1 diner, so it
    // replaces the 40 diners saved in between.
    mine.stamp = theirs.stamp;
    EXPECT_TRUE(Store().Save(mine, kNow.addSecs(180)));
    for (auto* s : {&ingreds2, &personal2, &master2, &detail2, &general2}) (void)s->Close();
}

TEST_F(MenuStoreTest, EmptiedRowsRemoveOnlyTheirOwnLines) {
    MenuDraft d = FixtureMenu();
    // Dinner gets 10, 20 and 30 g, which with breakfast and lunch makes five lines.
    for (int j = 0; j < 3; ++j) {
        d.meals[2][size_t(j)] = Line(j + 1, 20001, 10 * (j + 1), QStringLiteral("g"),
                                     QStringLiteral("g"));
    }
    ASSERT_TRUE(Store().Save(d, kNow));
    ASSERT_EQ(detail.LastRec(), 5);

    // The middle dish of dinner cleared; breakfast's line kept with quantity 0.
    d.meals[2][1] = BlankMealRow(xbase::Value(1), 3, 2);
    // The row still names its food, but quantity 0 counts as emptied: line (1, 1, 1) is absent
    // from the keys expected below. The column constants count from 1, hence the subtraction.
    d.meals[0][0][meal_row::kCantidad - 1] = 0.0;
    ASSERT_TRUE(Store().Save(d, kNow));
    EXPECT_EQ(d.number, 1);
    std::vector<QString> keys;
    for (bool more = detail.GoTop(); more && !detail.Eof(); more = detail.Skip()) {
        keys.push_back(MenuLineKey(qint64(detail.FieldGet(u"NUMERO").number()),
                                   int(detail.FieldGet(u"COMIDA").number()),
                                   int(detail.FieldGet(u"ORDEN").number())));
    }
    const std::vector<QString> expected{MenuLineKey(1, 2, 1), MenuLineKey(1, 3, 1),
                                        MenuLineKey(1, 3, 3)};
    EXPECT_EQ(keys, expected);
    // Energy of dinner: 10 g and 30 g of the solid food.
    master.GoTo(4);
    // The solid food gives 540 for 150 g, or 3.6 per gram, so the 40 g left give 144.
    EXPECT_EQ(master.FieldGet(u"Campo05").number(), 144);
    master.GoTo(1);
    // Breakfast now adds nothing; the total is lunch plus dinner, 299, written over the old record
    // 1.
    EXPECT_EQ(master.FieldGet(u"Campo05").number(), 155 + 144);
}

TEST_F(MenuStoreTest, AMissingTotalRecordIsMadeAgain) {
    MenuDraft d = FixtureMenu();
    ASSERT_TRUE(Store().Save(d, kNow));
    ASSERT_TRUE(master.GoTo(1));
    // The record is locked for the deletion and released afterwards, so that the save can lock
    // what it needs.
    ASSERT_TRUE(master.RLock().ok());
    ASSERT_TRUE(master.Delete().ok());
    ASSERT_TRUE(master.Unlock().ok());
    // Loaded again after another program took the record away.
    d.stamp = Store().Stamp(d.number);
    ASSERT_TRUE(Store().Save(d, kNow));
    ASSERT_TRUE(master.Seek(xbase::Value(MenuKey(1, 0))));
    // The four earlier records keep their places, and the total is appended as the fifth. Key (1,
    // 0) finds it there.
    EXPECT_EQ(master.RecNo(), 5);
    EXPECT_EQ(master.FieldGet(u"Campo05").number(), 695);
}

TEST_F(MenuStoreTest, ListsTotalsAndLoadsTheLinesBack) {
    MenuDraft d = FixtureMenu();
    d.meals[0][1] = Line(2, 777, 3, QStringLiteral("g"), QStringLiteral("g"));  // not in list
    // A weight for the unknown key: the totals pass over keys no table has.
    ASSERT_TRUE(Store().Save(d, kNow));

    const grid::Rows list = Store().ListRows();
    ASSERT_EQ(list.size(), 1u);
    ASSERT_EQ(list[0].size(), size_t(MenuListFields().size()));
    EXPECT_EQ(list[0][0].number(), 1);
    EXPECT_EQ(list[0][1].string().trimmed(), QStringLiteral("M1"));
    EXPECT_EQ(list[0][2].number(), 695);
    // Protein counts 4 kcal per gram: 18.5 g give 74 of 695 kcal, or 10.6 % after rounding.
    EXPECT_DOUBLE_EQ(list[0][3].number(), RoundDecimals(400 * 18.5 / 695, 1));
    EXPECT_EQ(list[0][18].number(), 18.5);  // grams of protein
    EXPECT_EQ(list[0][27].number(), 220);   // liquids

    // The titles decide how many pages are loaded: four here, though the menu was saved with three
    // meals.
    const QStringList titles{QStringLiteral("Desayuno"), QStringLiteral("Comida"),
                             QStringLiteral("Cena"), QStringLiteral("Colación")};
    const LoadedMenu m = Store().Load(1, titles);
    EXPECT_EQ(m.name.trimmed(), QStringLiteral("M1"));
    EXPECT_EQ(m.diners, 1);
    EXPECT_EQ(m.date, kNow.date());
    ASSERT_EQ(m.meals.size(), 4u);
    // Short meals are filled up with blank rows to twenty.
    for (const grid::Rows& rows : m.meals) EXPECT_EQ(rows.size(), 20u);
    EXPECT_EQ(m.meals[0][0][meal_row::kPlatillo - 1].string().trimmed(),
              QStringLiteral("Prueba solido"));
    EXPECT_EQ(m.meals[0][0][meal_row::kFecha - 1].number(), 1);
    EXPECT_EQ(m.meals[0][0][meal_row::kTiempo - 1].number(), 1);
    EXPECT_EQ(m.meals[0][1][meal_row::kPlatillo - 1].string(), QStringLiteral("No Encontrado"));
    // The key survives although no table has the food, so the line can still be identified.
    EXPECT_EQ(m.meals[0][1][meal_row::kCveIng - 1].number(), 777);
    EXPECT_EQ(m.meals[1][0][meal_row::kCantidad - 1].number(), 250);
    EXPECT_TRUE(IsEmptyMealRow(m.meals[2][0]));
    // Summary: one row per meal (a meal saved before its type existed gives zeros), a total.
    ASSERT_EQ(m.summary.size(), 5u);
    EXPECT_EQ(m.summary[0][0].string(), QStringLiteral("Desayuno"));
    EXPECT_EQ(m.summary[0][1].number(), 540);
    EXPECT_EQ(m.summary[3][0].string(), QStringLiteral(u"Colación"));
    EXPECT_EQ(m.summary[3][1].number(), 0);
    EXPECT_EQ(m.summary[4][0].string(), QStringLiteral("Total"));
    EXPECT_EQ(m.summary[4][1].number(), 695);
}

TEST_F(MenuStoreTest, APageWithMoreThanTwentyLinesLoadsThemAllAndOtherMealsStay) {
    MenuDraft d = FixtureMenu();
    // The blank rows go first; otherwise the 23 lines would follow them instead of starting at the
    // top.
    d.meals[0].clear();
    for (int j = 1; j <= 23; ++j) {
        d.meals[0].push_back(Line(j, 20001, j, QStringLiteral("g"), QStringLiteral("g")));
    }
    ASSERT_TRUE(Store().Save(d, kNow));
    // A line under meal position 5, which has no page here.
    ASSERT_TRUE(detail.Append().ok());
    ASSERT_TRUE(detail.FieldPut(u"NUMERO", 1).ok());
    ASSERT_TRUE(detail.FieldPut(u"COMIDA", 5).ok());
    ASSERT_TRUE(detail.FieldPut(u"ORDEN", 1).ok());
    ASSERT_TRUE(detail.FieldPut(u"CLAVE", 20001).ok());
    ASSERT_TRUE(detail.FieldPut(u"CANTIDAD", 9).ok());
    ASSERT_TRUE(detail.Unlock().ok());
    // That makes 25: 23 for breakfast, one for lunch and the one just appended.
    const int64_t lines = detail.LastRec();

    const LoadedMenu m = Store().Load(1, {QStringLiteral("A"), QStringLiteral("B"),
                                          QStringLiteral("C")});
    ASSERT_EQ(m.meals[0].size(), 23u);
    EXPECT_EQ(m.meals[0][22][meal_row::kCantidad - 1].number(), 23);
    d.meals = m.meals;
    d.stamp = m.stamp;
    ASSERT_TRUE(Store().Save(d, kNow));
    // Saving the loaded rows again reuses their records instead of appending copies. The line of
    // meal 5 was in no page, so its absence from the draft must not be read as a removal.
    EXPECT_EQ(detail.LastRec(), lines);
    ASSERT_TRUE(detail.Seek(xbase::Value(MenuLineKey(1, 5, 1))));
    EXPECT_EQ(detail.FieldGet(u"CANTIDAD").number(), 9);
}

TEST(MenuRows, NutrientColumnsTakeSharesFromTheEnergyOfAtLeastOne) {
    // Protein and carbohydrates count 4 kcal per gram and lipids 9: 25 g of protein are 100 of 500
    // kcal, 10 g of lipids are 90.
    Totals r(kTotalsSize, 0.0);
    r[0] = 500;   // energy
    r[2] = 25;    // protein: 20 %
    r[3] = 10;    // lipids: 18 %
    r[8] = 50;    // carbohydrates: 40 %
    r[46] = 219;  // liquids
    const QVector<xbase::Value> v = NutrientColumns(r);
    ASSERT_EQ(v.size(), 45);
    EXPECT_EQ(v[0].number(), 500);
    EXPECT_EQ(v[1].number(), 20);
    EXPECT_EQ(v[2].number(), 18);
    EXPECT_EQ(v[6].number(), 40);
    EXPECT_EQ(v[25].number(), 219);

    Totals low(kTotalsSize, 0.0);
    low[0] = 0.5;
    low[2] = 1;
    // Energy 0.5 is raised to 1 for the division, so 1 g of protein gives 400 % and not 800.
    EXPECT_EQ(NutrientColumns(low)[1].number(), 400);
    // Empty totals must give zeros, without reading past their end.
    EXPECT_EQ(NutrientColumns(Totals())[1].number(), 0);
    // The 45 nutrient columns follow one label in the summary, and the number and name in the
    // list.
    EXPECT_EQ(SummaryFields().size(), 46);
    EXPECT_EQ(MenuListFields().size(), 47);
    EXPECT_EQ(SummaryRow(QStringLiteral("x"), Totals()).size(), 46u);
}

}  // namespace

namespace {

TEST_F(MenuStoreTest, ANumberTooWideForItsFieldSavesNothing) {
    MenuDraft d = FixtureMenu();
    // 400 kg of oats: 1,440,000 kcal does not fit the energy field (N 5).
    d.meals[0][1] = Line(2, 20001, 400000, QStringLiteral("g"), QStringLiteral("g"));
    const auto before = Snapshot();
    // The unit is one that can be weighed, so the refusal comes from the width: five digits hold
    // at most 99999.
    const SaveAnswer answer = Store().Save(d, kNow);
    EXPECT_FALSE(answer);
    EXPECT_EQ(d.number, 0);
    EXPECT_TRUE(m_notifier.entries().empty());
    EXPECT_TRUE(answer.message.contains(QStringLiteral("\"MenuMaster.DBF\"")));
    EXPECT_EQ(Snapshot(), before);
}

}  // namespace
