// One kitchen's week of work through the windows: a recipe of rice by the cup, eggs by the
// piece, oil by the spoon and tomato by the gram, priced by the suppliers' own units, served
// in a menu, then the store and purchase orders printed and read back with pdftotext. The
// orders buy what the recipe uses, at the prices the suppliers quote, and follow every change
// of the recipe.

#include "data/schema.h"
#include "grid_cell_typing.h"
#include "menus/menu_window/menureps.h"
#include "menus/menu_window_fixture.h"
#include "purchasing/core/purchase_units.h"
#include "recipes/precetas.h"
#include "recorded_reports.h"

namespace {

// An ingredient as the price window leaves it: the supplier's price for a quantity of a
// purchase unit, the price of 100 g of edible weight worked out from it, and the content.
struct Priced {
    int key;
    const char16_t* name;
    const char16_t* baseUnit;
    double unitWeight;
    double edible;
    const char16_t* purchaseUnit;
    double quantity;  // of purchase units the price buys
    double price;
    double content;   // typed by the user; 0 lets the content rule fill it in
};

const Priced kPriced[] = {
    {20101, u"Arroz blanco", u"taza", 185, 1.0, u"Kg", 1, 30, 0},
    {20102, u"Huevo entero", u"pieza", 50, 0.88, u"paquete", 1, 36, 12},
    {20103, u"Aceite de la casa", u"cucharada", 13.6, 1.0, u"litro", 1, 45, 0},
    {20104, u"Jitomate bola", u"g", 1, 0.91, u"Kg", 1, 25, 0},
};

void AppendPriced(const QString& file) {
    xbase::DbServer t;
    ASSERT_TRUE(t.Open(file).ok());
    for (const Priced& p : kPriced) {
        const QString base = QString::fromUtf16(p.baseUnit);
        const QString unit = QString::fromUtf16(p.purchaseUnit);
        const double content =
            p.content > 0 ? p.content : RoundContent(PurchaseContent(base, unit, p.unitWeight));
        const std::pair<int, xbase::Value> fields[] = {
            {2, p.key},
            {3, QString::fromUtf16(p.name)},
            {5, 1.0},
            {6, base},
            {7, p.unitWeight},
            {8, p.edible},
            {11, 100.0},
            {75, 7},
            {76, p.price},
            {77, unit},
            {78, p.quantity},
            {79, PricePer100g(p.price, p.quantity, unit, base, p.unitWeight, content, p.edible)
                     .value()},
            {80, content},
        };
        ASSERT_TRUE(t.Append().ok());
        for (const auto& [pos, value] : fields) ASSERT_TRUE(t.FieldPut(pos, value).ok()) << pos;
        ASSERT_TRUE(t.Unlock().ok());
    }
    ASSERT_TRUE(t.Close().ok());
}

class KitchenOrderTest : public MenuWindowTest {
protected:
    void SetUp() override {
        MenuWindowTest::SetUp();
        SetKitchenReportHeader();
        m_recorded.Install();
        AppendPriced(program.File(TableFile(ProgramTable::kPersonal)));
        FILLINGREDS();
    }
    void TearDown() override { m_recorded.Restore(); }

    PRECETAS* Recipes() {
        program.shell()->PRECETAS();
        DrainEvents();
        return dynamic_cast<PRECETAS*>(gui::Window::Of(program.shell()->ORECETAS.data()));
    }

    // "Arroz rojo", 10 portions: 5 cups of rice, `eggs` eggs, 3 spoons of oil, 500 g of tomato.
    void SaveRecipe(PRECETAS* r, const QString& eggs) {
        PressButton(r, "PNUEVO");
        auto* name = qobject_cast<QLineEdit*>(r->Control(QStringLiteral("CNOMBRE")));
        name->setText(QStringLiteral("Arroz rojo"));
        r->SetCATEGORIA(9);
        r->SetNPORCION(10);
        r->SetCOCINADO(QStringLiteral("Crudo"));
        const std::pair<const char16_t*, QString> lines[] = {
            {u"Arroz blanco", QStringLiteral("5")},
            {u"Huevo entero", eggs},
            {u"Aceite de la casa", QStringLiteral("3")},
            {u"Jitomate bola", QStringLiteral("500")},
        };
        int row = 0;
        for (const auto& [ingredient, quantity] : lines) {
            grid::bBrowser* g = r->DBINGRED();
            TypeCell(g, row, 1, QString::fromUtf16(ingredient));
            TypeCell(g, row, 2, quantity);
            TypeCell(g, row, 5, QStringLiteral("1"));
            TypeCell(g, row, 6, QString::number(row + 1));
            DrainEvents();
            ++row;
        }
        PressButton(r, "PGUARDAREDITAR");
    }

    // Menu "M1": one portion of the recipe for breakfast, saved.
    PANTMENU* SaveMenu() {
        PANTMENU* w = Open();
        EXPECT_NE(w, nullptr);
        if (!w) return nullptr;
        Press(w, "NUEVO");
        auto* name = qobject_cast<QLineEdit*>(w->Control(QStringLiteral("CMENU")));
        name->setText(QStringLiteral("M1"));
        w->TCOMIDADET()->setCurrentIndex(0);
        grid::bBrowser* breakfast = w->MealPage(1)->ODBALIMENTOS();
        EditCell(breakfast, 0, 0, QStringLiteral("Arroz rojo"));
        EditCell(breakfast, 0, 1, QStringLiteral("1"));
        Press(w, "PBGUARDAR");
        return w;
    }

    // Report n of the menu window for the meal types' 100 diners, as pdftotext reads it.
    QString Print(PANTMENU* w, int n, const QString& name) {
        w->TCOMIDADET()->setCurrentIndex(w->TCOMIDADET()->count() - 1);
        grid::bBrowser* g = w->OPAGREPORTES()->DBREPORTES();
        g->setCurrentIndex(g->model()->index(n - 1, 0));
        const size_t before = m_recorded.models.size();
        PressAnsweringDiners(w, "PIMPRIME", "PCONTINUAR");
        EXPECT_EQ(m_recorded.models.size(), before + 1)
            << program.notifier().texts().join(u'|').toStdString();
        return m_recorded.LastPdfText(name);
    }

    double StoredCostPerPortion() {
        xbase::DbServer t;
        EXPECT_TRUE(t.Open(program.File(TableFile(ProgramTable::kTlRecetasMast)),
                           xbase::DbServer::Share::kShared, true)
                        .ok());
        for (bool more = t.GoTop(); more && !t.Eof(); more = t.Skip()) {
            if (t.FieldGet(1).number() == 40001) return t.FieldGet(u"Campo72").number();
        }
        return 0;
    }

    RecordedReports m_recorded;
};

TEST_F(KitchenOrderTest, ThePurchaseOrderBuysWhatTheRecipeUsesAtTheSuppliersPrices) {
    PRECETAS* r = Recipes();
    ASSERT_NE(r, nullptr);
    SaveRecipe(r, QStringLiteral("4"));
    ASSERT_TRUE(program.notifier().entries().empty())
        << program.notifier().texts().join(u'|').toStdString();
    // 925 g of rice at 3.00, 4 eggs at 3.00, 40.8 g of oil at 0.045 and 455 g of edible
    // tomato at 2.75 per 100 g: 54.09 for 10 portions.
    EXPECT_DOUBLE_EQ(StoredCostPerPortion(), 5.41);

    PANTMENU* w = SaveMenu();
    ASSERT_NE(w, nullptr);
    const QString text = Print(w, 4, QStringLiteral("kitchen-purchase-order"));
    // 100 portions are 10 recipes: whole product, priced per unit bought.
    struct Row {
        const char16_t* product;
        double quantity;  // as printed, three decimals
        double supplierPrice;
        double cost;
    };
    const Row rows[] = {
        {u"Arroz blanco", 9.250, 30, 277.50},      // 50 cups of 185 g, in Kg
        {u"Huevo entero", 3.333, 36, 120.00},      // 40 eggs, packs of 12
        {u"Aceite de la casa", 0.408, 45, 18.36},   // 30 spoons of 13.6 g, in litres
        {u"Jitomate bola", 5.000, 25, 125.00},     // 5000 g as bought, in Kg
    };
    double total = 0;
    for (const Row& row : rows) {
        const QString product = QString::fromUtf16(row.product);
        const std::vector<double> figures = PrintedFigures(text, product);
        ASSERT_EQ(figures.size(), 4u) << product.toStdString() << "\n" << text.toStdString();
        // quantity, price per 100 g, price per unit bought, estimated cost
        EXPECT_DOUBLE_EQ(figures[0], row.quantity) << product.toStdString();
        EXPECT_DOUBLE_EQ(figures[2], row.supplierPrice) << product.toStdString();
        EXPECT_DOUBLE_EQ(figures[3], row.cost) << product.toStdString();
        // A cook multiplying the printed quantity by the supplier's price gets the cost.
        EXPECT_NEAR(figures[0] * row.supplierPrice, figures[3], 0.02) << product.toStdString();
        total += figures[3];
    }
    EXPECT_TRUE(text.contains(QStringLiteral("540.86"))) << text.toStdString();
    EXPECT_NEAR(total, 540.86, 1e-9);
    // The order costs what 100 portions cost by the recipe (whose cost per portion is stored
    // to the cent).
    EXPECT_NEAR(total, 100 * StoredCostPerPortion(), 100 * 0.005);
    EXPECT_TRUE(text.contains(QStringLiteral("Costo estimado = cantidad")));

    const QString store = Print(w, 3, QStringLiteral("kitchen-store-order"));
    EXPECT_EQ(PrintedFigures(store, QStringLiteral("Arroz blanco")), std::vector<double>{9.25});
    EXPECT_EQ(PrintedFigures(store, QStringLiteral("Huevo entero")), std::vector<double>{3.333});
}

TEST_F(KitchenOrderTest, AChangedOrDeletedRecipeLeavesNoStaleOrder) {
    PRECETAS* r = Recipes();
    ASSERT_NE(r, nullptr);
    SaveRecipe(r, QStringLiteral("4"));
    PANTMENU* w = SaveMenu();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(PrintedFigures(Print(w, 3, QStringLiteral("store-1")), QStringLiteral("Huevo entero")),
              std::vector<double>{3.333});

    // Twice the eggs in the recipe; the menu is not touched.
    auto* search = qobject_cast<QLineEdit*>(r->Control(QStringLiteral("CBUSCAR")));
    search->setText(QStringLiteral("Arroz rojo"));
    PressButton(r, "PGUARDAREDITAR");
    ASSERT_TRUE(r->LEDICION());
    TypeCell(r->DBINGRED(), 1, 2, QStringLiteral("8"));
    DrainEvents();
    PressButton(r, "PGUARDAREDITAR");
    ASSERT_FALSE(r->LEDICION());
    EXPECT_EQ(PrintedFigures(Print(w, 3, QStringLiteral("store-2")), QStringLiteral("Huevo entero")),
              std::vector<double>{6.667});

    // Deleting the recipe names the menu that serves it before anything goes.
    program.notifier().clear();
    program.notifier().ScriptAnswer(notify::Answer::kNo);
    PressButton(r, "PDESCARTAR");
    ASSERT_EQ(program.notifier().texts(),
              QStringList{QStringLiteral(u"Arroz rojo\r\nLa receta se usa en el menú M1; "
                                         u"¿desea borrarla?")});
    program.notifier().clear();
    program.notifier().ScriptAnswer(notify::Answer::kYes);
    PressButton(r, "PDESCARTAR");
    const QString store = Print(w, 3, QStringLiteral("store-3"));
    for (const Priced& p : kPriced) {
        EXPECT_FALSE(store.contains(QString::fromUtf16(p.name))) << store.toStdString();
    }
}

}  // namespace
