/*
 * Drives the print and preview buttons of the menu window through all five menu reports, using a
 * recording report engine in place of a printer. A test types a menu, saves it or leaves the
 * button to do so, chooses a report and answers the question about diners. It then examines the
 * recorded page models, files, variables and job names, the database tables, or the text of the
 * resulting PDF. Reports 3 and 4 also build the purchase list, so several tests check whether that
 * list was written, left alone or blocked.
 */
#include <map>

#include <QFile>
#include <QTimer>

#include "data/in_use_message.h"
#include "menus/common/menu_reports.h"
#include "menus/common/reportesm.h"
#include "menus/menu_window/menureps.h"
#include "menus/menu_window_fixture.h"
#include "modal_dialog.h"
#include "platform/grid/grid_model.h"
#include "platform/report/report_output.h"
#include "platform/report/rp_report.h"
#include "recorded_reports.h"
#include "shell/report_globals.h"
#include "test_support.h"

namespace {

using xbase::Value;

// The menu window's print buttons over the recording report engine: no printer, each run's
// page model, report file and variables kept.
class MenuReportsTest : public MenuWindowTest, protected RecordedReportsMembers {
protected:
    // The recorder goes in last, once the window fixture and the header texts are ready, and
    // TearDown takes it out again so that it does not stay in place for other tests.
    void SetUp() override {
        MenuWindowTest::SetUp();
        SetKitchenReportHeader();
        m_recorded.Install();
    }
    void TearDown() override {
        m_recorded.Restore();
    }

    // A new menu "M1" typed into the window, not yet saved: 150 g of the solid food for
    // breakfast, 250 ml of the liquid for lunch.
    PANTMENU* TypedMenu() {
        PANTMENU* w = Open();
        EXPECT_NE(w, nullptr);
        if (!w) return nullptr;
        Press(w, "NUEVO");
        auto* name = qobject_cast<QLineEdit*>(w->Control(QStringLiteral("CMENU")));
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("M1"));
        // Tabs count from zero and meal pages from one, so tab 0 is MealPage(1). In the food grid
        // column 0 is the name and column 1 the quantity.
        w->TCOMIDADET()->setCurrentIndex(0);
        grid::bBrowser* breakfast = w->MealPage(1)->ODBALIMENTOS();
        EditCell(breakfast, 0, 0, QStringLiteral("Prueba solido"));
        EditCell(breakfast, 0, 1, QStringLiteral("150"));
        w->TCOMIDADET()->setCurrentIndex(1);
        grid::bBrowser* lunch = w->MealPage(2)->ODBALIMENTOS();
        EditCell(lunch, 0, 0, QStringLiteral("Prueba liquido"));
        EditCell(lunch, 0, 1, QStringLiteral("250"));
        return w;
    }

    // Shows the report page with report n chosen.
    static void Choose(PANTMENU* w, int n) {
        // The report page is the last tab, so its index is taken from the count and does not
        // depend on how many meals come before it.
        w->TCOMIDADET()->setCurrentIndex(w->TCOMIDADET()->count() - 1);
        grid::bBrowser* g = w->OPAGREPORTES()->DBREPORTES();
        g->setCurrentIndex(g->model()->index(n - 1, 0));
        // A failed ASSERT here leaves only this helper; the calling test carries on.
        ASSERT_EQ(w->ChosenReport(), n);
    }

    // The result tells whether the question about diners appeared. It is false for report 1, which
    // does not ask, and when a failed save ends the print before the question. A non-empty
    // `diners` is typed into the question before it is answered.
    static bool PressAnswering(PANTMENU* w, const char* button, const char* answer,
                               const QString& diners = {}) {
        return PressAnsweringDiners(w, button, answer, diners);
    }

    // A record in the control table is the sign that a purchase list has been built. The table is
    // opened shared and read-only so that looking does not disturb the window.
    bool HasControlRecord() {
        xbase::DbServer t;
        EXPECT_TRUE(t.Open(program.File(QStringLiteral("MenuIngCtl.DBF")),
                           xbase::DbServer::Share::kShared, true)
                        .ok());
        return t.LastRec() > 0;
    }

    // The fixture menu saved, with the solid food bought from supplier 7 "Abarrotes del
    // Centro", printed as report n for 100 diners of each meal; the text pdftotext reads from
    // its PDF (kept in TALVENORA_REPORT_PDF_DIR when that is set).
    QString PrintedText(int n, const QString& name) {
        {
            // Field 75 of the food's record holds the supplier number, which must equal the NUMERO
            // added below for the purchase order to find the name. The enclosing block ends both
            // handles before the window opens.
            xbase::DbServer p(program.File(QStringLiteral("Personal.DBF")));
            p.GoTo(1);
            EXPECT_TRUE(p.RLock(1).ok());
            EXPECT_TRUE(p.FieldPut(75, 7).ok());
            EXPECT_TRUE(p.Unlock().ok());
            xbase::DbServer v(program.File(QStringLiteral("Proveedores.DBF")));
            EXPECT_TRUE(v.Append().ok());
            EXPECT_TRUE(v.FieldPut(QStringLiteral("NUMERO"), 7).ok());
            EXPECT_TRUE(v.FieldPut(QStringLiteral("Nombre"), QStringLiteral("Abarrotes del Centro")).ok());
            EXPECT_TRUE(v.Unlock().ok());
        }
        PANTMENU* w = TypedMenu();
        if (!w) return {};
        Press(w, "PBGUARDAR");
        Choose(w, n);
        // The result is ignored on purpose: report 1 asks nothing and the others do, so one path
        // serves all five.
        PressAnswering(w, "PIMPRIME", "PCONTINUAR");
        EXPECT_EQ(m_models.size(), 1u) << program.notifier().texts().join(u'|').toStdString();
        return m_recorded.LastPdfText(name);
    }
    static void ExpectAll(const QString& text, const QStringList& parts) {
        for (const QString& s : parts) {
            EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
        }
    }
};

// The prepared answer is to cancel, so had the question been asked, nothing would have printed.
// The menu is still unsaved when the button is pressed; the print saves it first, which gives it
// number 1.
TEST_F(MenuReportsTest, TheNutrientReportSavesTheMenuAndPrintsInLandscapeWithoutAskingDiners) {
    PANTMENU* w = TypedMenu();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->LMODIFICADO);
    Choose(w, 1);
    EXPECT_FALSE(PressAnswering(w, "PIMPRIME", "PCANCELAR"));
    EXPECT_FALSE(w->LMODIFICADO) << "saved first";
    EXPECT_EQ(w->NNUMMENU, 1);
    EXPECT_EQ(m_files, QStringList{QStringLiteral("MenuAporNutrim.rpt")});
    EXPECT_EQ(m_jobs, QStringList{QStringLiteral(u"Menús")});
    ASSERT_EQ(m_models.size(), 1u);
    EXPECT_TRUE(m_models[0].landscape);
    EXPECT_FALSE(m_vars.count(QStringLiteral("TITULO")));
    const std::map<QString, Value> expected{
        {"USUARIO", GUSUARIO}, {"DIRECCION", GDIR1}, {"TELEFONOS", GDIR2},
        {"EMAIL", GDIR3}, {"NUMMENU", Value(1.0)}};
    for (const auto& [name, value] : expected) {
        ASSERT_TRUE(m_vars.count(name)) << name.toStdString();
        // Both parts of each variable must carry the text, the starting value and the update.
        EXPECT_EQ(m_vars[name].value, value) << name.toStdString();
        EXPECT_EQ(m_vars[name].update, value) << name.toStdString();
    }
    EXPECT_FALSE(HasControlRecord());
    EXPECT_TRUE(program.notifier().entries().empty())
        << program.notifier().texts().join(u'|').toStdString();
}

TEST_F(MenuReportsTest, ReportsTwoToFiveAskTheDinersAndOnlyTheOrdersBuildThePurchaseList) {
    PANTMENU* w = TypedMenu();
    ASSERT_NE(w, nullptr);
    Press(w, "PBGUARDAR");
    // The order matters. A control record stays once it is written, so reports 2 and 5 must run
    // before 3 and 4 for `buildsList` to be false. Report 2, which has no title, also runs before
    // any report that sets one.
    struct Case {
        int report;
        const char16_t* file;
        const char16_t* title;  // nullptr: no "Titulo"
        bool buildsList;
    } cases[] = {{2, u"MenuPlatillos.rpt", nullptr, false},
                 {5, u"MenuCostos.rpt", u"Costos del Menú ", false},
                 {3, u"MenuAlmacen.rpt", u"Orden de Almacén para el Menú ", true},
                 {4, u"MenuCompras.rpt", u"Orden de Compras para el Menú ", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        // Only the page models are cleared, so each round expects exactly one. Files and jobs pile
        // up, hence last() here and the four jobs counted after the loop.
        m_models.clear();
        Choose(w, c.report);
        EXPECT_TRUE(PressAnswering(w, "PIMPRIME", "PCONTINUAR"));
        ASSERT_EQ(m_models.size(), 1u);
        EXPECT_FALSE(m_models[0].landscape);
        EXPECT_EQ(m_files.last(), QString::fromUtf16(c.file));
        if (c.title) {
            ASSERT_TRUE(m_vars.count(QStringLiteral("TITULO")));
            EXPECT_EQ(m_vars[QStringLiteral("TITULO")].value, Value(QString::fromUtf16(c.title)));
        } else {
            EXPECT_FALSE(m_vars.count(QStringLiteral("TITULO")));
        }
        EXPECT_EQ(m_vars[QStringLiteral("NUMMENU")].value, Value(1.0));
        EXPECT_EQ(HasControlRecord(), c.buildsList);
    }
    EXPECT_EQ(m_jobs.size(), 4);
    EXPECT_TRUE(program.notifier().entries().empty())
        << program.notifier().texts().join(u'|').toStdString();
}

// The 8 typed in the question replaces the breakfast count and must reach both the window and the
// list: 150 g x 8 = 1200, stored also as 1.2 Kg.
TEST_F(MenuReportsTest, DinersConfirmedReachTheTableTheWindowAndThePurchaseList) {
    PANTMENU* w = TypedMenu();
    ASSERT_NE(w, nullptr);
    Press(w, "PBGUARDAR");
    Choose(w, 3);
    EXPECT_TRUE(PressAnswering(w, "PIMPRIME", "PCONTINUAR", QStringLiteral("8")));
    ASSERT_EQ(m_models.size(), 1u);
    EXPECT_EQ(w->ACOMENSALES[0].diners, 8);
    EXPECT_TRUE(w->LMODIFICADO) << "an edited diners cell marks the menu changed";
    xbase::DbServer ings;
    ASSERT_TRUE(ings.Open(program.File(QStringLiteral("MenuIngs.DBF")),
                          xbase::DbServer::Share::kShared, true)
                    .ok());
    // One record for each food: the solid of breakfast and the liquid of lunch.
    ASSERT_EQ(ings.LastRec(), 2);
    ings.GoTo(1);  // 150 g for 8 breakfasts
    EXPECT_EQ(ings.FieldGet(QStringLiteral("Clave")).number(), 20001);
    EXPECT_EQ(ings.FieldGet(QStringLiteral("Cantidad")).number(), 1200);
    EXPECT_EQ(ings.FieldGet(QStringLiteral("CantKg")).number(), 1.2);
}

// Cancelling is tested when there is most to spoil: a list exists, it no longer fits the menu, and
// 999 diners have been typed. Neither the list nor the stored meals may change.
TEST_F(MenuReportsTest, CancelPrintsNothingAndLeavesTheTablesByteForByte) {
    PANTMENU* w = TypedMenu();
    ASSERT_NE(w, nullptr);
    Press(w, "PBGUARDAR");
    Choose(w, 4);
    EXPECT_TRUE(PressAnswering(w, "PIMPRIME", "PCONTINUAR"));  // a list to keep
    ASSERT_TRUE(HasControlRecord());
    w->TCOMIDADET()->setCurrentIndex(0);
    EditCell(w->MealPage(1)->ODBALIMENTOS(), 0, 1, QStringLiteral("300"));
    Press(w, "PBGUARDAR");  // the list is now stale
    const QStringList files{QStringLiteral("TlComidas.DBF"), QStringLiteral("MenuIngs.DBF"),
                            QStringLiteral("MenuIngCtl.DBF")};
    // The bytes are taken after the last save, so that any difference found later comes from the
    // cancelled preview.
    std::map<QString, QByteArray> before;
    for (const QString& f : files) before[f] = testing_support::ReadFileBytes(program.File(f));
    m_models.clear();
    Choose(w, 4);
    // Needed for the comparison: with unsaved changes the button would save the menu first and so
    // write to the tables itself.
    ASSERT_FALSE(w->LMODIFICADO);
    EXPECT_TRUE(PressAnswering(w, "PVISTAPREVIA", "PCANCELAR", QStringLiteral("999")));
    EXPECT_TRUE(m_models.empty());
    for (const QString& f : files) {
        EXPECT_EQ(testing_support::ReadFileBytes(program.File(f)), before[f]) << f.toStdString();
    }
    EXPECT_EQ(w->ACOMENSALES[0].diners, 100);
    EXPECT_TRUE(w->LMODIFICADO) << "an edited diners cell marks the menu changed";
}

// A preview is recorded by its window title and a print by its job name, so an empty job list
// shows that nothing went to the printer. The working folder must also still be the program's
// afterwards.
TEST_F(MenuReportsTest, PreviewSetsTheSameVariablesAndShowsTheProgramTitle) {
    PANTMENU* w = TypedMenu();
    ASSERT_NE(w, nullptr);
    Press(w, "PBGUARDAR");
    Choose(w, 5);
    EXPECT_TRUE(PressAnswering(w, "PVISTAPREVIA", "PCONTINUAR"));
    EXPECT_EQ(m_titles, QStringList{QStringLiteral("Talvenora SA")});
    EXPECT_TRUE(m_jobs.isEmpty());
    EXPECT_EQ(m_vars[QStringLiteral("TITULO")].value, Value(QStringLiteral(u"Costos del Menú ")));
    EXPECT_EQ(m_vars[QStringLiteral("EMAIL")].update, Value(GDIR3));
    EXPECT_EQ(QDir::currentPath(), program.folder());
}

TEST_F(MenuReportsTest, EveryHeaderTextPrintsAsTyped) {
    PANTMENU* w = TypedMenu();
    ASSERT_NE(w, nullptr);
    Press(w, "PBGUARDAR");
    // Report 1 asks no diners, so the loop can press the button directly with no dialog to answer.
    Choose(w, 1);
    for (const QString& typed : TypedHeaderTexts()) {
        SCOPED_TRACE(typed.toStdString());
        // The texts change while the window stays open, so each print must read them anew.
        SetReportHeaderTexts(typed);
        Press(w, "PIMPRIME");
        EXPECT_TRUE(program.notifier().entries().empty())
            << program.notifier().texts().join(u'|').toStdString();
        const QString text = m_recorded.LastPdfText(QStringLiteral("menu-header-typed"));
        EXPECT_GE(text.count(typed), 3) << text.toStdString();  // address, phone, e-mail
    }
}

// The two failures stop the print at different points. The missing file is noticed after the
// question about diners, so the helper returns true; the failed save comes before it, so the
// helper returns false and the menu stays marked as changed.
TEST_F(MenuReportsTest, AMissingReportFileIsToldByNameAndAFailedSaveStopsThePrint) {
    PANTMENU* w = TypedMenu();
    ASSERT_NE(w, nullptr);
    Press(w, "PBGUARDAR");
    ASSERT_TRUE(QFile::remove(program.File(QStringLiteral("MenuCostos.rpt"))));
    Choose(w, 5);
    program.notifier().clear();
    EXPECT_TRUE(PressAnswering(w, "PIMPRIME", "PCONTINUAR"));
    ASSERT_EQ(program.notifier().entries().size(), 1u);
    EXPECT_TRUE(program.notifier().entries()[0].text.startsWith(
        QStringLiteral("No se pudo abrir el reporte MenuCostos.rpt")));
    EXPECT_TRUE(m_models.empty());

    // A unit without a weight makes the save fail: nothing is asked or printed.
    w->TCOMIDADET()->setCurrentIndex(0);
    w->TCOMIDADET()->setCurrentIndex(1);
    // Column 2 is the unit.
    EditCell(w->MealPage(2)->ODBALIMENTOS(), 0, 2, QStringLiteral("pieza"));
    ASSERT_TRUE(w->LMODIFICADO);
    Choose(w, 1);
    program.notifier().clear();
    EXPECT_FALSE(PressAnswering(w, "PIMPRIME", "PCONTINUAR"));
    EXPECT_TRUE(m_models.empty());
    EXPECT_TRUE(w->LMODIFICADO);
    EXPECT_FALSE(program.notifier().entries().empty());
}

// The second handle keeps MenuIngs.DBF open throughout, so the list cannot be rebuilt. The user is
// told after answering the question, and no control record may remain, since it would announce a
// list that was never written.
TEST_F(MenuReportsTest, APurchaseListHeldElsewhereIsToldAndNothingIsPrinted) {
    PANTMENU* w = TypedMenu();
    ASSERT_NE(w, nullptr);
    Press(w, "PBGUARDAR");
    xbase::DbServer other;
    ASSERT_TRUE(other.Open(program.File(QStringLiteral("MenuIngs.DBF"))).ok());
    Choose(w, 3);
    program.notifier().clear();
    EXPECT_TRUE(PressAnswering(w, "PIMPRIME", "PCONTINUAR"));
    EXPECT_TRUE(m_models.empty());
    EXPECT_EQ(program.notifier().texts(),
              QStringList{TableInUseMessage(QStringLiteral("MenuIngs.DBF"))});
    EXPECT_FALSE(HasControlRecord());
}

// Every report carries the organisation's header, the date and the page numbers.
QStringList Header() {
    // The first four texts must match those that SetKitchenReportHeader stores. "Hoja 1 de 1"
    // holds as long as the small test menu fits on one page.
    return {QStringLiteral("Comedor Industrial del Norte"), QStringLiteral(u"Av. Juárez 100, Monterrey"),
            QStringLiteral("Tel. 81 1234 5678"), QStringLiteral("cocina@comedor.mx"),
            QStringLiteral("Fecha: ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")),
            QStringLiteral("Hoja 1 de 1")};
}

// Figures are for one person, so the 100 diners do not enter into them: 540 for breakfast plus 155
// for lunch gives the total of 695. The 7.8 is protein's share of breakfast's energy: 10.5 x 4 =
// 42, and 42 / 540 = 7.8 %.
TEST_F(MenuReportsTest, TheNutrientReportShowsEachMealAndTheTotalPerPerson) {
    const QString text = PrintedText(1, QStringLiteral("menu-nutrients"));
    ExpectAll(text, Header());
    ExpectAll(text, {QStringLiteral(u"Aportación Nutrimental del Menú 1 M1"), QStringLiteral("Desayuno"),
                     QStringLiteral("Comida"), QStringLiteral("Cena"),
                     QStringLiteral(u"Total del menú"), QStringLiteral("540"), QStringLiteral("155"),
                     QStringLiteral("695"), QStringLiteral("7.8"),  // 10.5 g protein x 4 / 540
                     QStringLiteral("Cereal"), QStringLiteral("Sodio")});
}

// Each dish shows the amount for one person and for the whole meal: 150 x 100 = 15,000 and 250 x
// 100 = 25,000.
TEST_F(MenuReportsTest, TheDishesReportScalesEachDishToItsMealsDiners) {
    const QString text = PrintedText(2, QStringLiteral("menu-dishes"));
    ExpectAll(text, Header());
    ExpectAll(text, {QStringLiteral(u"Platillos del Menú 1 M1"),
                     QStringLiteral("Desayuno"), QStringLiteral("(100 comensales)"), QStringLiteral("Prueba solido"),
                     QStringLiteral("150.000"), QStringLiteral("15,000.000"),
                     QStringLiteral("Prueba liquido"), QStringLiteral("25,000.000")});
}

// Amounts are turned into buying units: 150 g x 100 diners = 15,000 g = 15 Kg, and 250 ml x 100 =
// 25 litros. The solid comes first, so the products are not in alphabetical order.
TEST_F(MenuReportsTest, TheStoreOrderListsThePurchaseListByProduct) {
    const QString text = PrintedText(3, QStringLiteral("menu-store-order"));
    ExpectAll(text, Header());
    ExpectAll(text, {QStringLiteral(u"Orden de Almacén para el Menú 1 M1"),
                     QStringLiteral("Prueba solido"), QStringLiteral("15.000"), QStringLiteral("Kg"),
                     QStringLiteral("Prueba liquido"), QStringLiteral("25.000"),
                     QStringLiteral("litros"), QStringLiteral(u"Entregó")});
    EXPECT_LT(text.indexOf(QStringLiteral("Prueba solido")),
              text.indexOf(QStringLiteral("Prueba liquido")));
}

// Prices are per 100 g or 100 ml. The solid needs 150 such portions, 150 x 2.50 = 375; the liquid
// needs 250, 250 x 1.20 = 300. Together they make 675, the total over both supplier groups.
TEST_F(MenuReportsTest, ThePurchaseOrderGroupsBySupplierWithTheEstimatedCost) {
    const QString text = PrintedText(4, QStringLiteral("menu-purchase-order"));
    ExpectAll(text, Header());
    ExpectAll(text, {QStringLiteral(u"Orden de Compras para el Menú 1 M1"),
                     QStringLiteral("Proveedor 7: Abarrotes del Centro"),
                     QStringLiteral("2.5000"), QStringLiteral("375.00"),  // 15 Kg at 2.50 / 100 g
                     QStringLiteral("1.2000"), QStringLiteral("300.00"),  // 25 litros at 1.20
                     QStringLiteral("Total del proveedor"), QStringLiteral("675.00")});
    // The liquid has no supplier: its group comes first.
    EXPECT_LT(text.indexOf(QStringLiteral("Prueba liquido")),
              text.indexOf(QStringLiteral("Abarrotes del Centro")));
}

// For one person breakfast costs 1.5 x 2.50 = 3.75 and lunch 2.5 x 1.20 = 3.00, together 6.75.
// With 100 diners at each meal these become 375, 300 and 675.
TEST_F(MenuReportsTest, TheCostReportGivesEachMealPerPersonAndForItsDiners) {
    const QString text = PrintedText(5, QStringLiteral("menu-costs"));
    ExpectAll(text, Header());
    ExpectAll(text, {QStringLiteral(u"Costos del Menú 1 M1"), QStringLiteral("Desayuno"),
                     QStringLiteral("3.75"), QStringLiteral("375.00"), QStringLiteral("3.00"),
                     QStringLiteral("300.00"), QStringLiteral(u"Total del menú"),
                     QStringLiteral("6.75"), QStringLiteral("675.00")});
}

// The menu's number and name are printed straight after the title, as in "Costos del Menú 1 M1",
// so the last blank keeps them apart. Reports 1 and 2 have an empty title, in line with the tests
// above that find no TITULO variable for them.
TEST(MenuReportTitles, TitlesEndWithABlankAndOnlyTheOrdersReadThePurchaseList) {
    const char16_t* titles[] = {u"", u"", u"Orden de Almacén para el Menú ",
                                u"Orden de Compras para el Menú ", u"Costos del Menú "};
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(MenuReportTitle(n), QString::fromUtf16(titles[n - 1])) << n;
        EXPECT_EQ(MenuReportNeedsPurchaseList(n), n == 3 || n == 4) << n;
    }
}

}  // namespace
