// Every figure of a line agrees wherever it is shown, through the windows: a recipe saved or
// deleted stores again the recipes and menus that use it, a spoon of rice weighs in the
// totals, the menus and the purchase list what the recipe grid shows, and a dish line in the
// ingredient's own purchase unit is bought as that many.

#include <QApplication>
#include <QRegularExpression>

#include "data/schema.h"
#include "grid_cell_typing.h"
#include "menus/menu_window/menureps.h"
#include "menus/menu_window_fixture.h"
#include "platform/grid/b_browser.h"
#include "recipes/precetas.h"
#include "recorded_reports.h"

namespace {

constexpr int kRice = 20101;
constexpr int kSalt = 20102;
constexpr int kEggs = 20103;

// One ingredient line typed into the recipe grid; an empty unit keeps the base unit.
struct Line {
    const char16_t* ingredient;
    const char16_t* quantity;
    const char16_t* unit = u"";
};

class FiguresFollowRecipesTest : public MenuWindowTest {
protected:
    void SetUp() override {
        MenuWindowTest::SetUp();
        SetKitchenReportHeader();
        m_recorded.Install();
        // Rice 360 kcal per 100 g at 185 g a cup; salt 38758 mg of sodium per 100 g; eggs by
        // the piece of 50 g, bought by the pack of 12.
        AddFood(kRice, u"Arroz blanco", u"taza", 185, 1, {{11, 360.0}, {79, 3.0}});
        AddFood(kSalt, u"Sal fina de la casa", u"g", 1, 1, {{40, 38758.0}});
        AddFood(kEggs, u"Huevo entero", u"pieza", 50, 0.88,
                {{11, 143.0}, {77, QStringLiteral("paquete")}, {78, 1.0}, {80, 12.0}});
        FILLINGREDS();
    }
    void TearDown() override { m_recorded.Restore(); }

    void AddFood(int key, const char16_t* name, const char16_t* base, double unitWeight,
                 double edible, std::vector<std::pair<int, xbase::Value>> more) {
        xbase::DbServer t;
        ASSERT_TRUE(t.Open(program.File(TableFile(ProgramTable::kPersonal))).ok());
        ASSERT_TRUE(t.Append().ok());
        more.insert(more.begin(), {{2, key},
                                   {3, QString::fromUtf16(name)},
                                   {5, 1.0},
                                   {6, QString::fromUtf16(base)},
                                   {7, unitWeight},
                                   {8, edible}});
        for (const auto& [pos, value] : more) ASSERT_TRUE(t.FieldPut(pos, value).ok()) << pos;
        ASSERT_TRUE(t.Close().ok());
    }

    PRECETAS* Recipes() {
        program.shell()->PRECETAS();
        DrainEvents();
        return dynamic_cast<PRECETAS*>(gui::Window::Of(program.shell()->ORECETAS.data()));
    }

    static void TypeLines(PRECETAS* r, const std::vector<Line>& lines) {
        grid::bBrowser* g = r->DBINGRED();
        int row = 0;
        for (const Line& line : lines) {
            TypeCell(g, row, 1, QString::fromUtf16(line.ingredient));
            if (*line.unit) TypeCell(g, row, 3, QString::fromUtf16(line.unit));
            TypeCell(g, row, 2, QString::fromUtf16(line.quantity));
            TypeCell(g, row, 5, QStringLiteral("1"));
            TypeCell(g, row, 6, QString::number(row + 1));
            DrainEvents();
            ++row;
        }
    }

    // A new recipe typed and saved; the window goes back to its list.
    static void NewRecipe(PRECETAS* r, const QString& name, int portions,
                          const std::vector<Line>& lines) {
        PressButton(r, "PNUEVO");
        qobject_cast<QLineEdit*>(r->Control(QStringLiteral("CNOMBRE")))->setText(name);
        r->SetCATEGORIA(9);
        r->SetNPORCION(portions);
        r->SetCOCINADO(QStringLiteral("Crudo"));
        TypeLines(r, lines);
        PressButton(r, "PGUARDAREDITAR");
    }

    // Recipe `name` found with the list's search, opened in the form.
    static void Edit(PRECETAS* r, const QString& name) {
        qobject_cast<QLineEdit*>(r->Control(QStringLiteral("CBUSCAR")))->setText(name);
        PressButton(r, "PGUARDAREDITAR");
        ASSERT_TRUE(r->LEDICION());
    }

    // A new menu "M1" with `dishes` on their meal pages (meal, dish, quantity, unit), saved.
    PANTMENU* NewMenu(const std::vector<std::tuple<int, QString, QString, QString>>& dishes) {
        PANTMENU* w = Open();
        EXPECT_NE(w, nullptr);
        if (!w) return nullptr;
        Press(w, "NUEVO");
        qobject_cast<QLineEdit*>(w->Control(QStringLiteral("CMENU")))->setText(QStringLiteral("M1"));
        std::map<int, int> rows;
        for (const auto& [meal, dish, quantity, unit] : dishes) {
            w->TCOMIDADET()->setCurrentIndex(meal - 1);
            grid::bBrowser* g = w->MealPage(meal)->ODBALIMENTOS();
            const int row = rows[meal]++;
            EditCell(g, row, 0, dish);
            if (!unit.isEmpty()) EditCell(g, row, 2, unit);
            EditCell(g, row, 1, quantity);
        }
        Press(w, "PBGUARDAR");
        return w;
    }

    // Field `field` of the record of `file` whose field `keyField` is `key` (and, given,
    // whose `subField` is `sub`).
    double Stored(const QString& file, const char16_t* keyField, double key, const char16_t* field,
                  const char16_t* subField = nullptr, double sub = 0) {
        xbase::DbServer t;
        EXPECT_TRUE(t.Open(program.File(file), xbase::DbServer::Share::kShared, true).ok());
        for (bool more = t.GoTop(); more && !t.Eof(); more = t.Skip()) {
            if (t.FieldGet(QStringView(keyField)).number() != key) continue;
            if (subField && t.FieldGet(QStringView(subField)).number() != sub) continue;
            return t.FieldGet(QStringView(field)).number();
        }
        ADD_FAILURE() << "no record " << key << " in " << file.toStdString();
        return -1;
    }
    double MenuMeal(int meal, const char16_t* field) {
        return Stored(TableFile(ProgramTable::kMenuMaster), u"Campo01", 1, field, u"Campo04", meal);
    }
    double MenuLineGrams(int meal) {
        return Stored(QStringLiteral("MenuDetail.DBF"), u"NUMERO", 1, u"PesoNeto", u"COMIDA", meal);
    }
    double RecipeLine(double recipe, double component, const char16_t* field) {
        return Stored(QStringLiteral("TlRecetasIng.DBF"), u"RIRECETA", recipe, field, u"RICVEING",
                      component);
    }
    // The energy the menu window's list shows for menu 1, once "&Menús" is picked again.
    double ListedEnergy() {
        PANTMENU* w = Open();
        EXPECT_NE(w, nullptr);
        if (!w) return -1;
        for (const grid::Row& row : w->BMENUSERVER()->rows()) {
            if (row[0].number() == 1) return row[2].number();
        }
        ADD_FAILURE() << "menu 1 not listed";
        return -1;
    }

    RecordedReports m_recorded;
};

TEST_F(FiguresFollowRecipesTest, ASavedRecipeStoresAgainTheRecipesAndMenusThatUseIt) {
    PRECETAS* r = Recipes();
    ASSERT_NE(r, nullptr);
    // "Arroz cocido": 2 cups (370 g) for 4 portions, 92.5 g and 333 kcal each.
    NewRecipe(r, QStringLiteral("Arroz cocido"), 4, {{u"Arroz blanco", u"2"}});
    // "Arroz con sal": one portion of it and 5 g of salt, one portion.
    NewRecipe(r, QStringLiteral("Arroz con sal"), 1,
              {{u"Arroz cocido", u"1"}, {u"Sal fina de la casa", u"5"}});
    ASSERT_TRUE(program.notifier().entries().empty())
        << program.notifier().texts().join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(RecipeLine(40002, 40001, u"PesoNeto"), 92.5);
    PANTMENU* w = NewMenu({{1, QStringLiteral("Arroz cocido"), QStringLiteral("1"), {}},
                           {2, QStringLiteral("Arroz con sal"), QStringLiteral("1"), {}}});
    ASSERT_NE(w, nullptr);
    const QDate savedOn = w->DFECHA;
    const QString savedAt = w->CHORA;
    EXPECT_DOUBLE_EQ(MenuMeal(1, u"Campo05"), 333);
    EXPECT_DOUBLE_EQ(MenuMeal(2, u"Campo05"), 333);
    EXPECT_DOUBLE_EQ(MenuMeal(2, u"Campo34"), 1938);  // sodium of 5 g of salt
    Press(w, "PBCANCELAR");  // back to the list
    ASSERT_DOUBLE_EQ(ListedEnergy(), 666);

    // Twice the rice: 185 g and 666 kcal a portion. The other recipe and the menu follow.
    Edit(r, QStringLiteral("Arroz cocido"));
    TypeCell(r->DBINGRED(), 0, 2, QStringLiteral("4"));
    DrainEvents();
    PressButton(r, "PGUARDAREDITAR");
    ASSERT_FALSE(r->LEDICION());
    EXPECT_TRUE(program.notifier().entries().empty())
        << program.notifier().texts().join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(RecipeLine(40002, 40001, u"PesoUnit"), 185);
    EXPECT_DOUBLE_EQ(RecipeLine(40002, 40001, u"PesoNeto"), 185);
    EXPECT_DOUBLE_EQ(Stored(TableFile(ProgramTable::kTlRecetasMast), u"Campo01", 40002, u"Campo71"),
                     190);
    EXPECT_DOUBLE_EQ(Stored(TableFile(ProgramTable::kTlRecetasMast), u"Campo01", 40002, u"Campo23"),
                     666);
    EXPECT_DOUBLE_EQ(Stored(TableFile(ProgramTable::kPersonal), u"Campo02", 40002, u"Campo07"),
                     190);
    EXPECT_DOUBLE_EQ(MenuLineGrams(1), 185);
    EXPECT_DOUBLE_EQ(MenuLineGrams(2), 190);
    // The other recipe served by the portion weighs its nutrients per 100 g as stored (whole
    // kilocalories, whole milligrams): 190 g at 351 kcal.
    EXPECT_DOUBLE_EQ(MenuMeal(1, u"Campo05"), 666);
    EXPECT_DOUBLE_EQ(MenuMeal(2, u"Campo05"), 667);
    EXPECT_DOUBLE_EQ(MenuMeal(0, u"Campo05"), 1333);
    EXPECT_DOUBLE_EQ(ListedEnergy(), 1333);

    // Twice the salt: the sodium of the menu's lunch follows too.
    Edit(r, QStringLiteral("Arroz con sal"));
    TypeCell(r->DBINGRED(), 1, 2, QStringLiteral("10"));
    DrainEvents();
    PressButton(r, "PGUARDAREDITAR");
    EXPECT_DOUBLE_EQ(MenuMeal(2, u"Campo34"), 3877);
    EXPECT_DOUBLE_EQ(MenuMeal(0, u"Campo34"), 3877);

    // Nobody edited the menu: it keeps its save stamp, and the window's next save is no
    // clash with another user.
    w = Open();
    ASSERT_NE(w, nullptr);
    grid::bBrowser* list = w->BRTABLA();
    list->setCurrentIndex(list->model()->index(0, 0));
    Press(w, "SELECCIONA");
    EXPECT_EQ(w->DFECHA, savedOn);
    EXPECT_EQ(w->CHORA, savedAt);
    w->LMODIFICADO = true;
    program.notifier().clear();
    Press(w, "PBGUARDAR");
    EXPECT_TRUE(program.notifier().entries().empty())
        << program.notifier().texts().join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(MenuMeal(0, u"Campo05"), 1333);
}

TEST_F(FiguresFollowRecipesTest, ADeletedRecipeWeighsNothingWhereItWasUsed) {
    PRECETAS* r = Recipes();
    ASSERT_NE(r, nullptr);
    NewRecipe(r, QStringLiteral("Arroz cocido"), 4, {{u"Arroz blanco", u"2"}});
    NewRecipe(r, QStringLiteral("Arroz con sal"), 1,
              {{u"Arroz cocido", u"1"}, {u"Sal fina de la casa", u"5"}});
    PANTMENU* w = NewMenu({{1, QStringLiteral("Arroz cocido"), QStringLiteral("1"), {}},
                           {2, QStringLiteral("Arroz con sal"), QStringLiteral("1"), {}}});
    ASSERT_NE(w, nullptr);
    Press(w, "PBCANCELAR");
    ASSERT_DOUBLE_EQ(MenuLineGrams(1), 92.5);

    qobject_cast<QLineEdit*>(r->Control(QStringLiteral("CBUSCAR")))
        ->setText(QStringLiteral("Arroz cocido"));
    program.notifier().clear();
    program.notifier().ScriptAnswer(notify::Answer::kYes);
    PressButton(r, "PDESCARTAR");
    ASSERT_EQ(program.notifier().texts().size(), 1) << "only the question";
    // The menu's dish of it weighs nothing and adds nothing; the other recipe keeps its salt.
    EXPECT_DOUBLE_EQ(MenuLineGrams(1), 0);
    EXPECT_DOUBLE_EQ(MenuMeal(1, u"Campo05"), 0);
    EXPECT_DOUBLE_EQ(RecipeLine(40002, 40001, u"PesoNeto"), 0);
    EXPECT_DOUBLE_EQ(Stored(TableFile(ProgramTable::kTlRecetasMast), u"Campo01", 40002, u"Campo71"),
                     5);
    EXPECT_DOUBLE_EQ(Stored(TableFile(ProgramTable::kTlRecetasMast), u"Campo01", 40002, u"Campo23"),
                     0);
    EXPECT_DOUBLE_EQ(MenuLineGrams(2), 5);
    EXPECT_DOUBLE_EQ(MenuMeal(0, u"Campo05"), 0);
    EXPECT_DOUBLE_EQ(MenuMeal(0, u"Campo34"), 1938);
    EXPECT_DOUBLE_EQ(ListedEnergy(), 0);
}

TEST_F(FiguresFollowRecipesTest, ASpoonOfRiceWeighsWhatTheGridShowsEverywhere) {
    PRECETAS* r = Recipes();
    ASSERT_NE(r, nullptr);
    // Two spoons of rice at 185 g a cup are 23.125 g; a spoon of salt weighed in grams 15 g.
    PressButton(r, "PNUEVO");
    qobject_cast<QLineEdit*>(r->Control(QStringLiteral("CNOMBRE")))
        ->setText(QStringLiteral("Arroz en cucharadas"));
    r->SetCATEGORIA(9);
    r->SetNPORCION(1);
    r->SetCOCINADO(QStringLiteral("Crudo"));
    TypeLines(r, {{u"Arroz blanco", u"2", u"cucharada"}, {u"Sal fina de la casa", u"1", u"cucharada"}});
    grid::bBrowser* g = r->DBINGRED();
    g->gridModel()->Prefetch(0, 1);
    EXPECT_EQ(g->model()->index(0, 7).data().toString().trimmed(), QStringLiteral("23.125"));
    EXPECT_EQ(g->model()->index(1, 7).data().toString().trimmed(), QStringLiteral("15.000"));
    PressButton(r, "PGUARDAREDITAR");
    ASSERT_TRUE(program.notifier().entries().empty())
        << program.notifier().texts().join(u'|').toStdString();
    // 38.125 g a portion; 83.25 kcal of rice; 5813.7 mg of sodium of salt.
    EXPECT_DOUBLE_EQ(Stored(TableFile(ProgramTable::kTlRecetasMast), u"Campo01", 40001, u"Campo71"),
                     38.1);
    EXPECT_DOUBLE_EQ(Stored(TableFile(ProgramTable::kTlRecetasMast), u"Campo01", 40001, u"Campo23"),
                     83);
    EXPECT_DOUBLE_EQ(RecipeLine(40001, kRice, u"PesoNeto"), 23.125);
    EXPECT_DOUBLE_EQ(RecipeLine(40001, kSalt, u"PesoNeto"), 15);

    // The same spoons straight on a meal page: the same grams, the same energy.
    PANTMENU* w = NewMenu({{1, QStringLiteral("Arroz blanco"), QStringLiteral("2"),
                            QStringLiteral("cucharada")}});
    ASSERT_NE(w, nullptr);
    EXPECT_DOUBLE_EQ(MealRow(w, 1, 0)[meal_row::kPesoNeto - 1].number(), 23.125);
    EXPECT_DOUBLE_EQ(MenuLineGrams(1), 23.125);
    EXPECT_DOUBLE_EQ(MenuMeal(1, u"Campo05"), 83);

    // And in the store order for the 100 diners: 2312.5 g of rice.
    w->TCOMIDADET()->setCurrentIndex(w->TCOMIDADET()->count() - 1);
    grid::bBrowser* reports = w->OPAGREPORTES()->DBREPORTES();
    reports->setCurrentIndex(reports->model()->index(2, 0));
    PressAnsweringDiners(w, "PIMPRIME", "PCONTINUAR");
    const QString store = m_recorded.LastPdfText(QStringLiteral("spoons-store"));
    EXPECT_TRUE(store.contains(QRegularExpression(QStringLiteral("Arroz blanco\\s+2\\.31"))))
        << store.toStdString();
}

TEST_F(FiguresFollowRecipesTest, ALineInThePurchaseUnitIsBoughtAsThatManyUnits) {
    // A pack of eggs a person for breakfast and two eggs a person for lunch, for 100 each:
    // 100 packs and 200 eggs, that is 116.667 packs of 12.
    PANTMENU* w = NewMenu({{1, QStringLiteral("Huevo entero"), QStringLiteral("1"),
                            QStringLiteral("paquete")},
                           {2, QStringLiteral("Huevo entero"), QStringLiteral("2"), {}}});
    ASSERT_NE(w, nullptr);
    w->TCOMIDADET()->setCurrentIndex(w->TCOMIDADET()->count() - 1);
    grid::bBrowser* reports = w->OPAGREPORTES()->DBREPORTES();
    reports->setCurrentIndex(reports->model()->index(2, 0));
    PressAnsweringDiners(w, "PIMPRIME", "PCONTINUAR");
    const QString store = m_recorded.LastPdfText(QStringLiteral("eggs-store"));
    EXPECT_TRUE(store.contains(
        QRegularExpression(QStringLiteral("Huevo entero\\s+116\\.667\\s+paquete"))))
        << store.toStdString();
}

}  // namespace
