// A menu's figures through the windows against its orders, read back from the tables and
// from the printed reports (pdftotext): eggs bought by the pack and priced in the price
// window, rice served by the spoon inside a recipe for a thousand diners. The price of 100 g,
// the grams the menu shows, its energy, "Costos" and the purchase order agree to the cent.
// And a new menu: it opens on its first meal page, asks before it is saved without a dish,
// and every report of it names it.

#include <QApplication>

#include "menus/purchase_lists/kitchen_windows.h"
#include "purchasing/core/price_row.h"
#include "purchasing/core/purchase_units.h"
#include "purchasing/precios.h"

namespace {

constexpr int kEggs = 20201;
constexpr int kRice = 20202;

class MenuCostsTest : public KitchenWindowsTest {
protected:

    // A personal ingredient with its base unit, unit weight, edible part and energy, unpriced.
    void AddFood(int key, const QString& name, const QString& base, double unitWeight,
                 double edible, double kcal) {
        xbase::DbServer t;
        ASSERT_TRUE(t.Open(program.File(TableFile(ProgramTable::kPersonal))).ok());
        ASSERT_TRUE(t.Append().ok());
        const std::pair<int, xbase::Value> fields[] = {
            {2, key}, {3, name}, {5, 1.0}, {6, base}, {7, unitWeight}, {8, edible}, {11, kcal},
        };
        for (const auto& [pos, value] : fields) ASSERT_TRUE(t.FieldPut(pos, value).ok()) << pos;
        ASSERT_TRUE(t.Close().ok());
        FILLINGREDS();
    }

    PRECIOS* OpenPrices() {
        program.shell()->PRECIOS();
        DrainEvents();
        auto* w = dynamic_cast<PRECIOS*>(program.shell()->OPRECIOS.data());
        if (w) QApplication::setActiveWindow(w->window());
        return w;
    }

    static int PriceRowOf(PRECIOS* w, int key) {
        grid::bArrayServer* rows = w->rows();
        for (int i = 0; i < rows->RowCount(); ++i) {
            if (qint64(rows->rows()[size_t(rows->RecNoAt(i) - 1)][price_field::kClave - 1]
                           .number()) == key) {
                return i;
            }
        }
        ADD_FAILURE() << "no price row of " << key;
        return 0;
    }
    static PriceRow PricesOf(PRECIOS* w, int key) {
        grid::bArrayServer* rows = w->rows();
        return PriceRowFrom(rows->rows()[size_t(rows->RecNoAt(PriceRowOf(w, key)) - 1)]);
    }

    // `quantity` `unit` of `supplier` at `price` typed into slot 1 of `key` and chosen;
    // "&Terminar" saves it.
    void Price(int key, const QString& supplier, const QString& quantity, const QString& unit,
               const QString& price) {
        PRECIOS* w = OpenPrices();
        ASSERT_NE(w, nullptr);
        grid::bBrowser* g = w->BRINGREDIENTES();
        const int row = PriceRowOf(w, key);
        TypeCell(g, row, 8, supplier);
        TypeCell(g, row, 9, quantity);
        TypeCell(g, row, 10, unit);
        TypeCell(g, row, 11, price);
        TypeCell(g, row, 4, supplier);
        PressButton(w, "CERRAR");
    }

    // A new menu `name` with `quantity` `unit` of `dish` for breakfast, saved.
    PANTMENU* SaveMenu(const QString& name, const QString& dish, const QString& quantity,
                       const QString& unit = {}) {
        PANTMENU* w = Open();
        EXPECT_NE(w, nullptr);
        if (!w) return nullptr;
        Press(w, "NUEVO");
        qobject_cast<QLineEdit*>(w->Control(QStringLiteral("CMENU")))->setText(name);
        grid::bBrowser* breakfast = w->MealPage(1)->ODBALIMENTOS();
        EditCell(breakfast, 0, 0, dish);
        EditCell(breakfast, 0, 1, quantity);
        if (!unit.isEmpty()) EditCell(breakfast, 0, 2, unit);
        Press(w, "PBGUARDAR");
        EXPECT_FALSE(w->LMODIFICADO) << program.notifier().texts().join(u'|').toStdString();
        return w;
    }

    // The breakfast grid's "Peso Neto (g)" of the first line, as the menu window shows it.
    static QString ShownGrams(PANTMENU* w) {
        grid::bBrowser* g = w->MealPage(1)->ODBALIMENTOS();
        g->gridModel()->Prefetch(0, 0);
        return g->model()->index(0, 4).data().toString();
    }

    // "Costos" and the purchase order of `w` for the diners set: breakfast for the diners per
    // person and in all, and the product's line of the order (quantity, price of 100 g, price
    // of a purchase unit, cost).
    void ExpectCostsAgree(PANTMENU* w, const QString& product, double perPerson, double bought,
                          double per100, double unitPrice, double total, const QString& tag) {
        SCOPED_TRACE(tag.toStdString());
        const QString costs = PrintMenu(w, 5, tag + QStringLiteral("-costs"));
        EXPECT_EQ(PrintedFigures(costs, QStringLiteral("Desayuno")),
                  (std::vector<double>{perPerson, total}))
            << costs.toStdString();
        EXPECT_EQ(PrintedFigures(costs, QStringLiteral(u"Total del menú")),
                  (std::vector<double>{perPerson, total}))
            << costs.toStdString();
        const QString order = PrintMenu(w, 4, tag + QStringLiteral("-purchase"));
        EXPECT_EQ(PrintedFigures(order, product),
                  (std::vector<double>{bought, per100, unitPrice, total}))
            << order.toStdString();
        const QString store = PrintMenu(w, 3, tag + QStringLiteral("-store"));
        EXPECT_EQ(PrintedFigures(store, product), std::vector<double>{bought})
            << store.toStdString();
    }
};

// Eggs of 44 g, 88 % edible, 143 kcal per 100 g, bought from Granos at 36.00 a pack. Priced
// before the pack's content is known, the price is refused in its cell; with "Contenido" 50
// the pack weighs 2,200 g, 1,936 g of it eaten: 1.8595 per 100 g. A menu line of 1 pack for
// 40 diners weighs 1,936 g, brings 2,768 kcal, and costs what 40 packs cost: 1,440.00.
TEST_F(MenuCostsTest, EggsPricedByThePackCostWhatTheOrderCharges) {
    ASSERT_NO_FATAL_FAILURE(AddFood(kEggs, QStringLiteral("Huevo entero"),
                                    QStringLiteral("pieza"), 44, 0.88, 143));
    ASSERT_NO_FATAL_FAILURE(AddSupplier(3, QStringLiteral("Granos")));
    {
        PRECIOS* w = OpenPrices();
        ASSERT_NE(w, nullptr);
        grid::bBrowser* g = w->BRINGREDIENTES();
        const int row = PriceRowOf(w, kEggs);
        TypeCell(g, row, 8, QStringLiteral("Granos"));
        TypeCell(g, row, 9, QStringLiteral("1"));
        TypeCell(g, row, 10, QStringLiteral("paquete"));
        program.notifier().clear();
        TypeCell(g, row, 11, QStringLiteral("36"));
        DrainEvents();
        EXPECT_EQ(program.notifier().texts(), QStringList{PurchaseUnitWeightMessage()});
        EXPECT_EQ(PricesOf(w, kEggs).slots[0].price, 0);
        EXPECT_EQ(PricesOf(w, kEggs).slots[0].per100, 0);
        program.notifier().clear();
        TypeCell(g, row, 3, QStringLiteral("50"));
        TypeCell(g, row, 11, QStringLiteral("36"));
        TypeCell(g, row, 4, QStringLiteral("Granos"));
        EXPECT_TRUE(program.notifier().texts().isEmpty())
            << program.notifier().texts().join(u'|').toStdString();
        const PriceRow eggs = PricesOf(w, kEggs);
        EXPECT_EQ(eggs.supplier, 3);
        EXPECT_EQ(eggs.price, 36);
        EXPECT_DOUBLE_EQ(eggs.per100, 1.8595);
        PressButton(w, "CERRAR");
    }
    EXPECT_DOUBLE_EQ(Stored(ProgramTable::kPrecios, u"PRODUCTO", kEggs, u"PRECIO_100"), 1.8595);
    EXPECT_DOUBLE_EQ(Stored(ProgramTable::kPersonal, u"Campo02", kEggs, u"Campo79"), 1.8595);
    EXPECT_DOUBLE_EQ(Stored(ProgramTable::kPersonal, u"Campo02", kEggs, u"Campo80"), 50);

    PANTMENU* w =
        SaveMenu(QStringLiteral("Menu huevos"), QStringLiteral("Huevo entero"),
                 QStringLiteral("1"), QStringLiteral("paquete"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(ShownGrams(w), QStringLiteral("1936.000"));
    EXPECT_DOUBLE_EQ(Stored(ProgramTable::kMenuDetail, u"NUMERO", 1, u"PesoNeto"), 1936);
    EXPECT_DOUBLE_EQ(Stored(ProgramTable::kMenuMaster, u"Campo01", 1, u"Campo05", u"Campo04", 1),
                     2768);
    // 1,936 g at 1.8595 per 100 g: 36.00 a diner.
    EXPECT_DOUBLE_EQ(Stored(ProgramTable::kMenuMaster, u"Campo01", 1, u"Campo54", u"Campo04", 1),
                     36.00);
    PrintMenu(w, 2, QStringLiteral("eggs-dishes"), QStringLiteral("40"));
    Press(w, "PBGUARDAR");
    ExpectCostsAgree(w, QStringLiteral("Huevo entero"), 36.00, 40, 1.8595, 36.00, 1440.00,
                     QStringLiteral("eggs"));
}

// Rice of 185 g a cup at 50.00 a kilogram, 2 spoons of it in a recipe of one portion, which
// the menu serves to 1,000 diners: the portion weighs 2 × 185 / 16 = 23.125 g, which the menu
// shows as its recipe does, and costs the 23.125 Kg the order buys: 1,156.25, also once the
// menu is opened again.
TEST_F(MenuCostsTest, SpoonsOfRiceInARecipeForAThousandDinersCostWhatTheOrderCharges) {
    ASSERT_NO_FATAL_FAILURE(
        AddFood(kRice, QStringLiteral("Arroz blanco"), QStringLiteral("taza"), 185, 1, 360));
    ASSERT_NO_FATAL_FAILURE(AddSupplier(7, QStringLiteral("Molinos")));
    ASSERT_NO_FATAL_FAILURE(Price(kRice, QStringLiteral("Molinos"), QStringLiteral("1"),
                                  QStringLiteral("Kg"), QStringLiteral("50")));
    EXPECT_DOUBLE_EQ(Stored(ProgramTable::kPersonal, u"Campo02", kRice, u"Campo79"), 5);

    PRECETAS* r = Recipes();
    ASSERT_NE(r, nullptr);
    SaveRecipe(r, QStringLiteral("Prueba cuch"), 1, {{u"Arroz blanco", u"2", u"cucharada"}});
    ASSERT_TRUE(program.notifier().texts().isEmpty())
        << program.notifier().texts().join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(Stored(ProgramTable::kTlRecetasIng, u"RIRECETA", 40001, u"PesoNeto"), 23.125);

    PANTMENU* w = SaveMenu(QStringLiteral("Menu cuch"), QStringLiteral("Prueba cuch"),
                           QStringLiteral("1"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(ShownGrams(w), QStringLiteral("23.125"));
    EXPECT_DOUBLE_EQ(Stored(ProgramTable::kMenuDetail, u"NUMERO", 1, u"PesoNeto"), 23.125);
    PrintMenu(w, 2, QStringLiteral("spoons-dishes"), QStringLiteral("1000"));
    Press(w, "PBGUARDAR");
    ExpectCostsAgree(w, QStringLiteral("Arroz blanco"), 1.16, 23.125, 5, 50, 1156.25,
                     QStringLiteral("spoons"));

    // Opened again from the list, the menu shows and costs the same.
    Press(w, "PBCANCELAR");
    w->BRTABLA()->setCurrentIndex(w->BRTABLA()->model()->index(0, 0));
    Press(w, "SELECCIONA");
    ASSERT_TRUE(w->LFORMA);
    EXPECT_EQ(ShownGrams(w), QStringLiteral("23.125"));
    const QString costs = PrintMenu(w, 5, QStringLiteral("spoons-reopened-costs"));
    EXPECT_EQ(PrintedFigures(costs, QStringLiteral("Desayuno")),
              (std::vector<double>{1.16, 1156.25}))
        << costs.toStdString();
}

// "Nuevo" after a menu left on its report page opens on the first meal page, where what is
// typed lands; a menu saved with no dish is asked about first ("No" keeps it unsaved); and
// each of the five reports of the dishless menu is headed with its own name, not with that of
// the menu before it.
TEST_F(MenuCostsTest, ANewMenuStartsOnItsFirstMealAndADishlessOneAsksAndNamesItself) {
    PANTMENU* w = SaveMenu(QStringLiteral("Menu con sopa"), QStringLiteral("Prueba solido"),
                           QStringLiteral("150"));
    ASSERT_NE(w, nullptr);
    PrintMenu(w, 3, QStringLiteral("first-store"), QStringLiteral("10"));
    ASSERT_EQ(w->TCOMIDADET()->currentIndex(), w->TCOMIDADET()->count() - 1);
    Press(w, "PBCANCELAR");

    Press(w, "NUEVO");
    EXPECT_EQ(w->TCOMIDADET()->currentIndex(), 0);
    qobject_cast<QLineEdit*>(w->Control(QStringLiteral("CMENU")))
        ->setText(QStringLiteral(u"Menú vacío"));
    program.notifier().clear();
    program.notifier().ScriptAnswer(notify::Answer::kNo);
    Press(w, "PBGUARDAR");
    ASSERT_EQ(program.notifier().texts().size(), 1);
    EXPECT_EQ(program.notifier().entries()[0].buttons, notify::Buttons::kYesNo);
    EXPECT_TRUE(program.notifier().texts()[0].contains(QStringLiteral(u"\"Menú vacío\"")))
        << program.notifier().texts()[0].toStdString();
    EXPECT_EQ(w->NNUMMENU, 0);
    EXPECT_TRUE(w->LMODIFICADO);
    program.notifier().clear();
    Press(w, "PBGUARDAR");  // answered "Sí"
    EXPECT_EQ(program.notifier().texts().size(), 1);
    ASSERT_EQ(w->NNUMMENU, 2);
    EXPECT_FALSE(w->LMODIFICADO);

    struct Heading {
        int report;
        const char16_t* text;
    };
    const Heading headings[] = {
        {1, u"Aportación Nutrimental del Menú 2 Menú vacío"},
        {2, u"Platillos del Menú 2 Menú vacío"},
        {3, u"Orden de Almacén para el Menú 2 Menú vacío"},
        {4, u"Orden de Compras para el Menú 2 Menú vacío"},
        {5, u"Costos del Menú 2 Menú vacío"},
    };
    for (const Heading& h : headings) {
        const QString text = PrintMenu(w, h.report, QStringLiteral("empty-%1").arg(h.report));
        EXPECT_TRUE(text.contains(QString::fromUtf16(h.text))) << h.report << "\n"
                                                                << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Menu con sopa"))) << h.report;
    }

    // Left on its report page too, the next new menu takes the dish typed at once.
    Press(w, "PBCANCELAR");
    Press(w, "NUEVO");
    ASSERT_EQ(w->TCOMIDADET()->currentIndex(), 0);
    grid::bBrowser* first = w->MealPage(1)->ODBALIMENTOS();
    first->setFocus();
    first->setCurrentIndex(first->model()->index(0, 0));
    QTest::keyClicks(first, QStringLiteral("P"));  // the key opens the cell's editor
    auto* dish = qobject_cast<QComboBox*>(first->EditControl());
    ASSERT_NE(dish, nullptr);
    dish->setEditText(QStringLiteral("Prueba liquido"));
    QTest::keyClick(dish, Qt::Key_Return);
    DrainEvents();
    EXPECT_EQ(VALORF(MealRow(w, 1, 0)[meal_row::kCveIng - 1]), 20002);
    EXPECT_TRUE(w->LMODIFICADO);
}

}  // namespace
