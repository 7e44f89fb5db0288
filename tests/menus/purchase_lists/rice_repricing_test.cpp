// The rice of one kitchen from the recipe to the orders, through the windows: 2 cups of rice
// (185 g a cup, 30.00 a kilogram) in a recipe of 4 portions, served to 200 diners, then the
// rice repriced to 40.00 in the price window. The recipe's cost, its costing report, the
// menu's cost report, the store order and the purchase order agree at each price.

#include <QApplication>

#include "menus/purchase_lists/kitchen_windows.h"
#include "purchasing/core/price_row.h"
#include "purchasing/core/purchase_units.h"
#include "purchasing/precios.h"
#include "recipes/reportesr.h"

namespace {

constexpr int kRice = 20101;
constexpr int kSupplier = 7;

class RiceRepricingTest : public KitchenWindowsTest {
protected:
    void SetUp() override {
        KitchenWindowsTest::SetUp();
        AddRice();
        FILLINGREDS();
    }

    // Rice bought from supplier 7 at 30.00 a kilogram, with its price row for the window.
    void AddRice() {
        const double content = RoundContent(PurchaseContent(QStringLiteral("taza"),
                                                            QStringLiteral("Kg"), 185));
        const double per100 = PricePer100g(30, 1, QStringLiteral("Kg"), QStringLiteral("taza"),
                                           185, content, 1)
                                  .value();
        xbase::DbServer t;
        ASSERT_TRUE(t.Open(program.File(TableFile(ProgramTable::kPersonal))).ok());
        ASSERT_TRUE(t.Append().ok());
        const std::pair<int, xbase::Value> fields[] = {
            {2, kRice},  {3, QStringLiteral("Arroz blanco")}, {5, 1.0}, {6, QStringLiteral("taza")},
            {7, 185.0},  {8, 1.0}, {11, 360.0}, {75, kSupplier}, {76, 30.0},
            {77, QStringLiteral("Kg")}, {78, 1.0}, {79, per100}, {80, content},
        };
        for (const auto& [pos, value] : fields) ASSERT_TRUE(t.FieldPut(pos, value).ok()) << pos;
        ASSERT_TRUE(t.Close().ok());
        xbase::DbServer prices;
        ASSERT_TRUE(prices.Open(program.File(QStringLiteral("Precios.DBF"))).ok());
        ASSERT_TRUE(prices.Append().ok());
        ASSERT_TRUE(prices.FieldPut(u"PRODUCTO", kRice).ok());
        ASSERT_TRUE(prices.FieldPut(u"PROVEEDOR", kSupplier).ok());
        ASSERT_TRUE(prices.FieldPut(u"PRECIO", 30.0).ok());
        ASSERT_TRUE(prices.FieldPut(u"UNIDAD_CMP", QStringLiteral("Kg")).ok());
        ASSERT_TRUE(prices.FieldPut(u"CANT_CMP", 1.0).ok());
        ASSERT_TRUE(prices.FieldPut(u"PRECIO_100", per100).ok());
        ASSERT_TRUE(prices.Close().ok());
        AddSupplier(kSupplier, QStringLiteral("ABARROTES"),
                    QStringLiteral("Abarrotes del Centro"));
    }

    // "Arroz cocido", 4 portions: 2 cups of rice, typed into the grid and saved.
    static void SaveRecipe(PRECETAS* r) {
        KitchenWindowsTest::SaveRecipe(r, QStringLiteral("Arroz cocido"), 4,
                                       {{u"Arroz blanco", u"2", u""}});
    }

    // Menu "Arroz del día": one portion of the recipe for breakfast, saved.
    PANTMENU* SaveMenu() {
        PANTMENU* w = Open();
        EXPECT_NE(w, nullptr);
        if (!w) return nullptr;
        Press(w, "NUEVO");
        auto* name = qobject_cast<QLineEdit*>(w->Control(QStringLiteral("CMENU")));
        name->setText(QStringLiteral(u"Arroz del día"));
        w->TCOMIDADET()->setCurrentIndex(0);
        grid::bBrowser* breakfast = w->MealPage(1)->ODBALIMENTOS();
        EditCell(breakfast, 0, 0, QStringLiteral("Arroz cocido"));
        EditCell(breakfast, 0, 1, QStringLiteral("1"));
        Press(w, "PBGUARDAR");
        return w;
    }

    // "Costeo de la Receta" of the recipe in the list for `diners`, as pdftotext reads it.
    QString PrintCosting(PRECETAS* r, int diners, const QString& name) {
        PressButton(r, "PREPORTES");
        REPORTESR* d = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<REPORTESR*>(top)) d = found;
        }
        EXPECT_NE(d, nullptr);
        if (!d) return {};
        d->SetNCOMENSALES(diners);
        d->BREPORTES()->setCurrentIndex(d->BREPORTES()->model()->index(2, 0));
        PressButton(d, "PIMPRIME");
        d->Destroy();
        DrainEvents();
        return m_recorded.LastPdfText(name);
    }

    // Rice at `price` a kilogram, typed into its supplier's slot in the price window, saved.
    void Reprice(const QString& price) {
        program.shell()->PRECIOS();  // "&Precios" of the main menu
        DrainEvents();
        auto* w = dynamic_cast<PRECIOS*>(program.shell()->OPRECIOS.data());
        ASSERT_NE(w, nullptr);
        QApplication::setActiveWindow(w->window());
        grid::bBrowser* g = w->BRINGREDIENTES();
        grid::bArrayServer* rows = w->rows();
        int row = -1;
        for (int i = 0; i < rows->RowCount(); ++i) {
            const auto& values = rows->rows()[size_t(rows->RecNoAt(i) - 1)];
            if (qint64(values[price_field::kClave - 1].number()) == kRice) row = i;
        }
        ASSERT_GE(row, 0);
        g->setFocus();
        g->setCurrentIndex(g->model()->index(row, 11 - 1));  // slot 1's price
        QTest::keyClick(g, Qt::Key_F2);
        auto* line = qobject_cast<QLineEdit*>(g->EditControl());
        ASSERT_NE(line, nullptr);
        line->selectAll();
        QTest::keyClicks(line, price);
        g->EditCommit();
        QTest::mouseClick(qobject_cast<QPushButton*>(w->Control(QStringLiteral("CERRAR"))),
                          Qt::LeftButton);
        DrainEvents();
    }

    // Every figure of the orders and the cost reports at the present price of the rice:
    // `perPortion` a portion, `total` for the 200 diners (and `forFour` for 4).
    void ExpectAgreement(PRECETAS* r, PANTMENU* w, double perPortion, double forFour,
                         double total, const QString& tag) {
        SCOPED_TRACE(tag.toStdString());
        EXPECT_DOUBLE_EQ(Stored(ProgramTable::kTlRecetasMast, u"Campo01", 40001, u"Campo72"),
                         perPortion);
        EXPECT_DOUBLE_EQ(
            Stored(ProgramTable::kMenuMaster, u"Campo01", 1, u"Campo54", u"Campo04", 1),
            perPortion);

        const QString costing = PrintCosting(r, 4, QStringLiteral("rice-costing-") + tag);
        // g netos, $ / 100 g, cost of the line for 4; then the portion and the total.
        const std::vector<double> line = PrintedFigures(costing, QStringLiteral("Arroz blanco"));
        ASSERT_EQ(line.size(), 3u) << costing.toStdString();
        EXPECT_DOUBLE_EQ(line[0], 370.0);
        EXPECT_DOUBLE_EQ(line[2], forFour);
        EXPECT_EQ(PrintedFigures(costing, QStringLiteral("Total para 4 comensales")),
                  std::vector<double>{forFour})
            << costing.toStdString();

        const QString costs = PrintMenu(w, 5, QStringLiteral("rice-menu-costs-") + tag);
        // Per person, diners shown without decimals, for the diners.
        EXPECT_EQ(PrintedFigures(costs, QStringLiteral("Desayuno")),
                  (std::vector<double>{perPortion, total}))
            << costs.toStdString();
        EXPECT_EQ(PrintedFigures(costs, QStringLiteral(u"Total del menú")),
                  (std::vector<double>{perPortion, total}))
            << costs.toStdString();

        const QString store = PrintMenu(w, 3, QStringLiteral("rice-store-") + tag);
        EXPECT_EQ(PrintedFigures(store, QStringLiteral("Arroz blanco")), std::vector<double>{18.5})
            << store.toStdString();
        const QString order = PrintMenu(w, 4, QStringLiteral("rice-purchase-") + tag);
        const std::vector<double> bought = PrintedFigures(order, QStringLiteral("Arroz blanco"));
        ASSERT_EQ(bought.size(), 4u) << order.toStdString();
        EXPECT_DOUBLE_EQ(bought[0], 18.5);
        EXPECT_DOUBLE_EQ(bought[3], total);
        EXPECT_TRUE(order.contains(QStringLiteral("18.500"))) << order.toStdString();
    }

};

TEST_F(RiceRepricingTest, RecipeMenuStoreAndPurchaseOrderAgreeBeforeAndAfterTheNewPrice) {
    PRECETAS* r = Recipes();
    ASSERT_NE(r, nullptr);
    SaveRecipe(r);
    ASSERT_TRUE(program.notifier().entries().empty())
        << program.notifier().texts().join(u'|').toStdString();
    PANTMENU* w = SaveMenu();
    ASSERT_NE(w, nullptr);
    // 200 diners for breakfast, confirmed once; the menu saved again so that no later print
    // saves it (the figures below are the ones the tables hold).
    PrintMenu(w, 2, QStringLiteral("rice-dishes"), QStringLiteral("200"));
    Press(w, "PBGUARDAR");
    ASSERT_FALSE(w->LMODIFICADO);

    // 370 g of rice at 3.00 per 100 g: 11.10 for the 4 portions, 2.78 a portion rounded,
    // 555.00 for 200 as the supplier charges 18.5 Kg at 30.00.
    ExpectAgreement(r, w, 2.78, 11.10, 555.00, QStringLiteral("30"));

    Reprice(QStringLiteral("40"));
    EXPECT_TRUE(program.notifier().entries().empty())
        << program.notifier().texts().join(u'|').toStdString();
    ASSERT_FALSE(w->LMODIFICADO);
    ExpectAgreement(r, w, 3.70, 14.80, 740.00, QStringLiteral("40"));
}

}  // namespace
