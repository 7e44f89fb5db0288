/*
 * Tests the reports of one recipe, from the variables handed to them up to the text on the printed
 * pages. The fixture writes recipes, ingredient lines and steps into the program's tables, then
 * puts recorders in place of the print and preview handlers. Most tests pick a row of the dialog's
 * list (0 nutrients, 1 steps, 2 costing), run it, and read back the recorded variables or the last
 * page model, turned into a PDF and then into text. The header globals and the handlers are shared
 * by the whole process, so SetUp fills the header again for each fixture test and TearDown puts
 * the handlers back.
 */
#include <QDir>
#include <QFile>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "catalogue_fixture.h"
#include "data/shipped_files.h"
#include "platform/report/report_output.h"
#include "platform/report/rp_report.h"
#include "platform/rows/b_array_server.h"
#include "recipes/bmybrowser.h"
#include "recipes/precetas.h"
#include "recipes/reportesr.h"
#include "recorded_reports.h"
#include "shell/report_globals.h"
#include "told_by_window.h"

namespace {

using xbase::DbServer;
using xbase::Value;

// Needs no window or tables: the subject and the number of diners go in, and the list comes out in
// a fixed order. For 12.5 a portion and 10 diners the total is 12.5 x 10 = 125, formatted as "$
// 125.00".
TEST(RecipeReportVariables, TwelveInOrderWithThePricesThroughTheDollarPicture) {
    // The header variables come from these globals, so they have to be set before the call below:
    // GUSUARIO ends up in Usuario and GDIR3 in Email.
    GUSUARIO = QStringLiteral("Comedor Industrial del Norte");
    GDIR1 = QStringLiteral("Av. Juárez 100");
    GDIR2 = QStringLiteral("55 1234 5678");
    GDIR3 = QStringLiteral("cocina@ejemplo.mx");
    const RecipeReportSubject recipe{40001, QStringLiteral("Pollo en salsa verde"), 4, 12.5, std::nullopt};
    const auto vars = RecipeReportVariables(recipe, 10);
    QStringList names;
    for (const auto& v : vars) names << v.first;
    EXPECT_EQ(names, (QStringList{"Usuario", "dgp", "ssa", "Direccion", "Telefonos", "Email",
                                  "nReceta", "nPorcionOrig", "nPorcionRep", "nPrecio", "cPrecio",
                                  "cPrecioTot"}));
    // The checks go by position, which the list of names above has just fixed. Numbers are
    // compared as doubles, since the recipe key and the portions also arrive as floating point
    // values.
    EXPECT_EQ(vars[0].second, Value(GUSUARIO));
    EXPECT_EQ(vars[1].second, Value(QString()));
    EXPECT_EQ(vars[5].second, Value(GDIR3));
    EXPECT_EQ(vars[6].second, Value(40001.0));
    EXPECT_EQ(vars[7].second, Value(4.0));
    EXPECT_EQ(vars[8].second, Value(10.0));
    EXPECT_EQ(vars[9].second, Value(12.5));
    EXPECT_EQ(vars[10].second, Value(QStringLiteral("$    12.50")));
    EXPECT_EQ(vars[11].second, Value(QStringLiteral("$   125.00")));

    // Each text is ten characters wide: the dollar sign stays in the first place and the spaces
    // after it shrink as the number grows, until 99,999.99 leaves none.
    struct Case {
        double value;
        const char* text;
    } cases[] = {{12.5, "$    12.50"}, {125, "$   125.00"}, {1234.5, "$ 1,234.50"},
                 {0, "$     0.00"}, {99999.99, "$99,999.99"}};
    for (const Case& c : cases) EXPECT_EQ(DollarText(c.value), QLatin1String(c.text)) << c.value;
    // 0 diners: a zero total.
    EXPECT_EQ(RecipeReportVariables(recipe, 0)[11].second, Value(QStringLiteral("$     0.00")));
}

// The started program with one recipe: "Pollo en salsa verde", 4 portions, cost 12.50 per
// portion; lines in two processes (one of them a personal ingredient), two steps.
class RecipeReportsTest : public CatalogueWindowTest, protected RecordedReportsMembers {
protected:
    // The order matters: the base class sets up the program folder that the tables are opened in,
    // and the recipe has a line with the key of the personal ingredient. The recorders come last,
    // once the data is in place.
    void SetUp() override {
        CatalogueWindowTest::SetUp();
        SetKitchenReportHeader();
        AddPersonal();
        AddRecipe();
        m_recorded.Install();
    }
    // The handlers are static and hold a pointer to m_recorded, so they must be taken out before
    // this fixture is destroyed.
    void TearDown() override {
        m_recorded.Restore();
    }

    // A shipped food by the start of its name: {key, name}.
    std::pair<double, QString> Shipped(const QString& start) {
        // The order by name has to be active before the Seek, which looks up the start of the name
        // in it. The checks here are EXPECT because gtest's ASSERT can only be used in functions
        // that return void.
        DbServer t(program().File(GBASEINGRED), DbServer::Share::kShared, true);
        EXPECT_TRUE(t.SetOrder(QStringLiteral("Nombre")).ok());
        t.Seek(Value(start), true);
        return {t.FieldGet(2).number(), t.FieldGet(3).string().trimmed()};
    }
    // Adds ingredient 20001 with 4.5 in field 79, its cost per 100 g. The costing test depends on
    // it: 1,200 g come to 12 x 4.50 = 54.00.
    void AddPersonal() {
        DbServer p(program().File(QStringLiteral("Personal.DBF")));
        ASSERT_TRUE(p.Append().ok());
        ASSERT_TRUE(p.FieldPut(2, 20001).ok());
        ASSERT_TRUE(p.FieldPut(3, QStringLiteral("Salsa verde de la casa")).ok());
        ASSERT_TRUE(p.FieldPut(79, 4.5).ok());
        ASSERT_TRUE(p.Close().ok());
    }
    // Writes the master record first, then the ingredient lines and the steps, which are tied to
    // it by the key 40001. Each table is closed when its records are in, before a dialog is opened
    // on them.
    void AddRecipe() {
        // The keys and names are looked up in the shipped table instead of being written out here,
        // so the tests follow whatever foods it holds under these beginnings.
        m_chicken = Shipped(QStringLiteral("Pollo"));
        m_rice = Shipped(QStringLiteral("Arroz"));
        DbServer m(program().File(QStringLiteral("TlRecetasMast.DBF")));
        ASSERT_TRUE(m.Append().ok());
        // Pairs of field position and value. The printed reports show where they go: 7 is the
        // portions, 9 and 10 the preparation and cooking minutes, 23 the energy, 25, 26 and 31 the
        // grams behind the energy percentages, 71 the net weight and 72 the cost of a portion.
        const std::vector<std::pair<int, Value>> master{
            {1, 40001}, {2, 5}, {3, QStringLiteral("Pollo en salsa verde")}, {7, 4}, {9, 20},
            {10, 35}, {22, QStringLiteral("Cocinado")}, {23, 410}, {25, 32.5}, {26, 14.2},
            {31, 38.0}, {59, 4.5}, {60, 2.0}, {71, 350.5}, {72, 12.5}};
        for (const auto& [f, v] : master) ASSERT_TRUE(m.FieldPut(f, v).ok()) << f;
        // A second recipe, before the first in name order.
        ASSERT_TRUE(m.Append().ok());
        // Its portions and cost (6 and 3.0) differ from those of the first recipe, so a report
        // that took its data from the wrong record would show other figures.
        for (const auto& [f, v] : std::vector<std::pair<int, Value>>{
                 {1, 40002}, {3, QStringLiteral("Arroz con leche")}, {7, 6}, {72, 3.0}}) {
            ASSERT_TRUE(m.FieldPut(f, v).ok()) << f;
        }
        ASSERT_TRUE(m.Close().ok());
        DbServer l(program().File(QStringLiteral("TlRecetasIng.DBF")));
        // Quantities and net grams are for the 4 portions of the recipe as stored. For 10 diners
        // they grow by 10/4 = 2.5, so the 480 g of the second line become 1,200 g.
        struct Line {
            int process, order;
            double key, quantity;
            const char* unit;
            const char* special;
            double net;
        } lines[] = {{1, 1, m_chicken.first, 1.5, "Kg", "en piezas", 1200},
                     {1, 2, 20001, 2, "taza", "", 480},
                     {2, 1, m_rice.first, 0.25, "Kg", "lavado", 250}};
        for (const Line& x : lines) {
            ASSERT_TRUE(l.Append().ok());
            // These fields are addressed by name, unlike those of the other tables, which are
            // addressed by position.
            for (const auto& [f, v] : std::vector<std::pair<QString, Value>>{
                     {"RIRECETA", 40001}, {"RIPROCESO", x.process}, {"RIORDEN", x.order},
                     {"RICVEING", x.key}, {"RICANTIDAD", x.quantity},
                     {"RIUNIDAD", QString::fromLatin1(x.unit)},
                     {"RIESPECIAL", QString::fromLatin1(x.special)}, {"PesoNeto", x.net}}) {
                ASSERT_TRUE(l.FieldPut(f, v).ok()) << f.toStdString();
            }
        }
        ASSERT_TRUE(l.Close().ok());
        DbServer s(program().File(QStringLiteral("TlRecetasProc.DBF")));
        // The steps test looks for both the beginning and the end of the first text, so a long
        // step that was cut short would be noticed.
        const QString steps[] = {
            QStringLiteral("Cocer el pollo en agua con sal, cebolla y ajo durante 25 minutos; "
                           "retirar, escurrir y bañar con la salsa verde caliente. Dejar "
                           "sazonar a fuego bajo otros diez minutos sin que hierva."),
            QStringLiteral("Servir el arroz recién hecho al lado del pollo.")};
        // Field 2 takes the process number, counted from 1, which is what joins a step to the
        // ingredient lines of the same RIPROCESO.
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(s.Append().ok());
            ASSERT_TRUE(s.FieldPut(1, 40001).ok());
            ASSERT_TRUE(s.FieldPut(2, i + 1).ok());
            ASSERT_TRUE(s.FieldPut(3, steps[i]).ok());
        }
        ASSERT_TRUE(s.Close().ok());
    }

    // Opens the dialog on the first recipe without going through the recipe list. The values
    // repeat those of the master record, because the dialog gets name, portions and cost from the
    // subject it is given. The tests end it themselves, with Destroy() or its PTERMINAR button.
    REPORTESR* Dialog() {
        return new REPORTESR(m_main, {40001, QStringLiteral("Pollo en salsa verde"), 4, 12.5, std::nullopt});
    }
    // The name must be that of a QPushButton in the window: for any other control the cast gives
    // null and there is nothing to click.
    static void Click(gui::Window* w, const char* button) {
        QTest::mouseClick(qobject_cast<QPushButton*>(w->Control(QString::fromLatin1(button))),
                          Qt::LeftButton);
    }
    // The text of the last report run as pdftotext reads its PDF (kept in
    // TALVENORA_REPORT_PDF_DIR when that is set).
    QString PdfText(const QString& name) { return m_recorded.LastPdfText(name); }

    // Key and name of the two shipped foods, filled by AddRecipe. The tests search the printed
    // text for these names.
    std::pair<double, QString> m_chicken, m_rice;
};

// Goes through the real controls, typing the diners and clicking the buttons, while later tests
// call the dialog's methods directly. It prints once and previews once, so the recorded lists grow
// as it goes.
TEST_F(RecipeReportsTest, TheDialogRunsTheChosenReportWithItsVariables) {
    REPORTESR* d = Dialog();
    d->Show();
    EXPECT_EQ(d->Caption(), QStringLiteral("Reportes de la Receta Pollo en salsa verde"));
    grid::bBrowser* g = d->BREPORTES();
    ASSERT_EQ(g->ColumnCount(), 2);
    ASSERT_EQ(g->model()->rowCount(), 3);
    EXPECT_EQ(g->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral(u"Número"));
    EXPECT_EQ(g->model()->index(2, 1).data().toString(), QStringLiteral("Costeo de la Receta"));
    EXPECT_EQ(g->model()->index(0, 1).data().toString(), QStringLiteral(u"Análisis Nutrimental"));
    EXPECT_EQ(d->NCOMENSALES(), 4);

    auto* diners = d->Control(QStringLiteral("NCOMENSALES"));
    ASSERT_NE(diners, nullptr);
    diners->setFocus();
    // The field starts with the single digit 4, so one Backspace empties it and the typed text
    // gives 10, not a number that still has the 4 in it.
    QTest::keyClick(diners, Qt::Key_Backspace);
    QTest::keyClicks(diners, QStringLiteral("10"));
    EXPECT_EQ(d->NCOMENSALES(), 10);
    g->setCurrentIndex(g->model()->index(2, 0));
    Click(d, "PIMPRIME");

    // Comparing with a list of one entry also proves that a single click ran and printed exactly
    // one report.
    EXPECT_EQ(m_files, QStringList{QStringLiteral("RecCosto.rpt")});
    EXPECT_EQ(m_jobs, QStringList{QStringLiteral("Marquell")});
    ASSERT_EQ(m_models.size(), 1u);
    EXPECT_FALSE(m_models[0].landscape);
    ASSERT_EQ(m_vars.size(), 12u);
    const std::map<QString, Value> expected{
        {"nReceta", 40001.0}, {"nPorcionOrig", 4.0}, {"nPorcionRep", 10.0}, {"nPrecio", 12.5},
        {"cPrecio", QStringLiteral("$    12.50")}, {"cPrecioTot", QStringLiteral("$   125.00")},
        {"Usuario", GUSUARIO}, {"Email", GDIR3}};
    // Both parts of each recorded setting have to hold the value given by the dialog. The ASSERT
    // comes first because operator[] on the map would quietly add a missing name.
    for (const auto& [name, value] : expected) {
        const QString key = name.toUpper();  // the engine's names are upper case
        ASSERT_TRUE(m_vars.count(key)) << name.toStdString();
        EXPECT_EQ(m_vars[key].value, value) << name.toStdString();
        EXPECT_EQ(m_vars[key].update, value) << name.toStdString();
    }
    EXPECT_TRUE(notifier().entries().empty());

    // "&Vista Previa" previews the report of the row, titled "Talvenora SA".
    g->setCurrentIndex(g->model()->index(0, 0));
    Click(d, "PVISTAPREVIA");
    EXPECT_EQ(m_titles, QStringList{QStringLiteral("Talvenora SA")});
    // The file list now holds the printed report as well, so only its last entry belongs to the
    // preview.
    EXPECT_EQ(m_files.last(), QStringLiteral("RecAporNutrim.rpt"));
    // After both runs the current directory of the process must still be the program's folder.
    EXPECT_EQ(QDir::currentPath(), program().folder());
    Click(d, "PTERMINAR");
    DrainEvents();
}

// The preview's own window prints and then closes by accepting, with Enter or a click; the
// report list under it stays for the next report.
TEST_F(RecipeReportsTest, AfterPrintingFromThePreviewTheListStaysOpenForTheNextReport) {
    int previews = 0;
    // Replaces the recording handler for this test, so nothing is added to m_titles or m_models
    // here. The lambda opens a real modal dialog, since the point is what its closing does to the
    // list beneath it.
    const auto saved = report::RpReport::SetPreviewHandler(
        [&previews](const report::PageModel&, const QString&) {
            ++previews;
            QDialog preview;
            // Has to be queued before exec(), which blocks until the dialog closes; the timer then
            // fires inside the dialog's own event loop.
            QTimer::singleShot(0, &preview, [&preview] {
                // The dialog has no default button, so Return alone does not close it and accept()
                // does. Neither the key nor the accepting may reach the report list.
                QTest::keyClick(&preview, Qt::Key_Return);
                preview.accept();
            });
            preview.exec();
        });
    REPORTESR* d = Dialog();
    d->Show();
    // Turns null if the dialog is deleted, so the test can find that out without touching a dead
    // pointer. The events are drained before each check to let a pending close take effect.
    QPointer<REPORTESR> guard(d);
    grid::bBrowser* g = d->BREPORTES();
    g->setCurrentIndex(g->model()->index(0, 0));
    Click(d, "PVISTAPREVIA");
    DrainEvents();
    EXPECT_EQ(previews, 1);
    ASSERT_FALSE(guard.isNull());
    EXPECT_TRUE(d->isVisible());
    g->setCurrentIndex(g->model()->index(1, 0));
    Click(d, "PVISTAPREVIA");
    DrainEvents();
    EXPECT_EQ(previews, 2);
    ASSERT_FALSE(guard.isNull());
    EXPECT_TRUE(d->isVisible());
    // The lambda refers to the local counter, so it must not stay installed after the test
    // returns. If an ASSERT leaves earlier, Restore() in TearDown replaces it.
    report::RpReport::SetPreviewHandler(saved);
    Click(d, "PTERMINAR");
    DrainEvents();
}

// Line figures are scaled from the 4 stored portions to 10 diners, while the total is the cost per
// portion times the diners: 12.50 x 10 = 125.00.
TEST_F(RecipeReportsTest, TheCostingShowsEachLineAndTheStoredCosts) {
    REPORTESR* d = Dialog();
    d->SetNCOMENSALES(10);
    d->BREPORTES()->setCurrentIndex(d->BREPORTES()->model()->index(2, 0));
    d->PIMPRIME(false);
    const QString text = PdfText(QStringLiteral("report-recipe-cost"));
    // Only the first 30 characters of the shipped name are looked for, so a long name shortened on
    // paper still matches.
    for (const QString& s :
         {QStringLiteral("Comedor Industrial del Norte"), QStringLiteral("Costeo de la Receta"),
          QStringLiteral("Pollo en salsa verde"), QStringLiteral("Platos fuertes"), m_chicken.second.left(30),
          QStringLiteral("Salsa verde de la casa"), QStringLiteral("1,200.0"),  // 480 g x 10/4
          QStringLiteral("54.00"),  // 1,200 g at 4.50 per 100 g
          QStringLiteral(u"Costo por porción"), QStringLiteral("12.50"),
          QStringLiteral("Total para 10 comensales"), QStringLiteral("125.00"),
          QStringLiteral("Hoja 1 de 1")}) {
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    }
    d->Destroy();
}

// With a factor of 10/4 = 2.5, quantities print as fractions: 1.5 becomes 3.75, shown as "3 3/4",
// and 0.25 becomes 0.625, shown as "5/8".
TEST_F(RecipeReportsTest, TheRecipeWithItsStepsIsScaledToTheDiners) {
    REPORTESR* d = Dialog();
    d->SetNCOMENSALES(10);
    d->BREPORTES()->setCurrentIndex(d->BREPORTES()->model()->index(1, 0));
    d->PIMPRIME(false);
    const QString text = PdfText(QStringLiteral("report-recipe-steps"));
    for (const QString& s :
         {QStringLiteral("Receta con Procedimiento"), QStringLiteral("Proceso 1"),
          QStringLiteral("Proceso 2"), QStringLiteral("3 3/4"),  // 1 1/2 Kg for 10 of 4
          QStringLiteral("5"), QStringLiteral("5/8"),              // 2 tazas, 1/4 Kg
          QStringLiteral("Salsa verde de la casa"), QStringLiteral("en piezas"),
          QStringLiteral("Cocer el pollo"), QStringLiteral("sin que hierva."),
          QStringLiteral("Servir el arroz"), QStringLiteral(u"preparación: 20 min"),
          QStringLiteral(u"cocción: 35 min")}) {
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    }
    // No scale for 0 diners: the quantities as the recipe has them.
    d->SetNCOMENSALES(0);
    // This run adds a second page model, and PdfText reads the newest one, so the text checked
    // next is the unscaled report.
    d->PIMPRIME(false);
    EXPECT_TRUE(PdfText(QStringLiteral("unscaled")).contains(QStringLiteral("1 1/2")));
    d->Destroy();
}

// Process by process, its ingredients then its step: a step whose process has no ingredient
// line (3, and 5 at the end) prints, and so do the ingredients of a process without a step (4).
TEST_F(RecipeReportsTest, TheRecipeWithItsStepsPrintsEveryStepInItsProcess) {
    {
        // The tables live in a block of their own, so they are closed and gone before the dialog
        // runs the report.
        DbServer m(program().File(QStringLiteral("TlRecetasMast.DBF")));
        ASSERT_TRUE(m.Append().ok());
        for (const auto& [f, v] : std::vector<std::pair<int, Value>>{
                 {1, 40005}, {2, 5}, {3, QStringLiteral("Sopa de la casa")}, {7, 4}, {9, 15},
                 {10, 30}}) {
            ASSERT_TRUE(m.FieldPut(f, v).ok()) << f;
        }
        DbServer l(program().File(QStringLiteral("TlRecetasIng.DBF")));
        // The lines are stored in the process order 4, 1, 2 and the steps below in 5, 3, 1, 2, so
        // the right order on paper cannot come from the order of the records.
        const struct {
            int process;
            double key;
            const char* unit;
        } lines[] = {{4, m_rice.first, "Kg"}, {1, m_chicken.first, "Kg"}, {2, 20001, "taza"}};
        for (const auto& x : lines) {
            ASSERT_TRUE(l.Append().ok());
            for (const auto& [f, v] : std::vector<std::pair<QString, Value>>{
                     {"RIRECETA", 40005}, {"RIPROCESO", x.process}, {"RIORDEN", 1},
                     {"RICVEING", x.key}, {"RICANTIDAD", 1.0},
                     {"RIUNIDAD", QString::fromLatin1(x.unit)}}) {
                ASSERT_TRUE(l.FieldPut(f, v).ok()) << f.toStdString();
            }
        }
        DbServer st(program().File(QStringLiteral("TlRecetasProc.DBF")));
        const std::pair<int, QString> steps[] = {{5, QStringLiteral("Servir caliente.")},
                                                 {3, QStringLiteral("Reposar tapado.")},
                                                 {1, QStringLiteral("Dorar el pollo.")},
                                                 {2, QStringLiteral("Agregar la salsa.")}};
        for (const auto& [process, text] : steps) {
            ASSERT_TRUE(st.Append().ok());
            ASSERT_TRUE(st.FieldPut(1, 40005).ok());
            ASSERT_TRUE(st.FieldPut(2, process).ok());
            ASSERT_TRUE(st.FieldPut(3, text).ok());
        }
        ASSERT_TRUE(m.Close().ok() && l.Close().ok() && st.Close().ok());
    }
    // The diners start at the recipe's own 4 portions, so nothing is scaled here, and the steps
    // report needs no cost, so that is 0.
    auto* d = new REPORTESR(m_main, {40005, QStringLiteral("Sopa de la casa"), 4, 0, std::nullopt});
    d->BREPORTES()->setCurrentIndex(d->BREPORTES()->model()->index(1, 0));
    d->PIMPRIME(false);
    EXPECT_TRUE(notifier().entries().empty()) << notifier().texts().join(u'|').toStdString();
    const QString text = PdfText(QStringLiteral("report-recipe-every-step"));
    // Each search starts where the last match ended, so a text that is printed but too early
    // counts as missing. That is how the list below checks the order as well as the presence.
    qsizetype at = 0;
    for (const QString& s :
         {QStringLiteral("Sopa de la casa"), QStringLiteral("Proceso 1"), m_chicken.second.left(20),
          QStringLiteral("Paso 1:"), QStringLiteral("Dorar el pollo."), QStringLiteral("Proceso 2"),
          QStringLiteral("Salsa verde de la casa"), QStringLiteral("Paso 2:"),
          QStringLiteral("Agregar la salsa."), QStringLiteral("Proceso 3"), QStringLiteral("Paso 3:"),
          QStringLiteral("Reposar tapado."), QStringLiteral("Proceso 4"), m_rice.second.left(20),
          QStringLiteral("Proceso 5"), QStringLiteral("Paso 5:"), QStringLiteral("Servir caliente."),
          QStringLiteral(u"preparación: 15 min")}) {
        const qsizetype found = text.indexOf(s, at);
        ASSERT_GE(found, 0) << "missing or out of order: " << s.toStdString() << "\n"
                            << text.toStdString();
        at = found + s.size();
    }
    // Process 4 has ingredients but no step, so its heading prints without a step line.
    EXPECT_FALSE(text.contains(QStringLiteral("Paso 4"))) << text.toStdString();
    d->Destroy();
}

// The stored nutrient values are already per portion and print undivided: 32.5 shows as 32.50. The
// percentages are shares of the stored 410 kcal, with 4, 9 and 4 kcal per gram: 130, 127.8 and 152
// kcal give 31.7, 31.2 and 37.1, together 100.
TEST_F(RecipeReportsTest, TheNutrientAnalysisShowsTheRecipePerPortion) {
    REPORTESR* d = Dialog();
    d->BREPORTES()->setCurrentIndex(d->BREPORTES()->model()->index(0, 0));
    d->PIMPRIME(false);
    const QString text = PdfText(QStringLiteral("report-recipe-nutrients"));
    for (const QString& s :
         {QStringLiteral(u"Análisis Nutrimental"), QStringLiteral("Pollo en salsa verde"),
          QStringLiteral(u"Categoría: Platos fuertes"), QStringLiteral("Porciones: 4"),
          QStringLiteral("Cocinado"), QStringLiteral(u"Peso neto por porción: 350.5 g"),
          QStringLiteral(u"Energía"), QStringLiteral("410"), QStringLiteral("kcal"),
          QStringLiteral(u"Proteína"), QStringLiteral("32.50"), QStringLiteral("Cereal"),
          QStringLiteral("4.50"), QStringLiteral("31.7%"),  // 32.5 x 4 / 410
          QStringLiteral("31.2%"),                          // 14.2 x 9 / 410
          QStringLiteral("37.1%")}) {                       // 38 x 4 / 410
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    }
    d->Destroy();
}

TEST_F(RecipeReportsTest, HeaderTextsThatReadAsExpressionsPrintAsTyped) {
    // Read as expressions, these would be a name, a subtraction of two names and a number. The 12
    // is not searched for below, as the 12.50 of the costing would match it anyway.
    GUSUARIO = QStringLiteral("Cocina");
    GDIR1 = QStringLiteral("Hotel-Restaurante");
    GDIR2 = QStringLiteral("12");
    REPORTESR* d = Dialog();
    d->BREPORTES()->setCurrentIndex(d->BREPORTES()->model()->index(2, 0));
    d->PIMPRIME(false);
    EXPECT_TRUE(notifier().entries().empty()) << notifier().texts().join(u'|').toStdString();
    const QString text = PdfText(QStringLiteral("header-words"));
    for (const QString& s : {QStringLiteral("Cocina"), QStringLiteral("Hotel-Restaurante")}) {
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    }
    d->Destroy();
}

// One dialog serves all the texts: the header globals are changed while it is open, and the next
// PIMPRIME must pick up the new values.
TEST_F(RecipeReportsTest, EveryHeaderTextPrintsAsTyped) {
    REPORTESR* d = Dialog();
    d->BREPORTES()->setCurrentIndex(d->BREPORTES()->model()->index(2, 0));
    for (const QString& typed : TypedHeaderTexts()) {
        SCOPED_TRACE(typed.toStdString());
        SetReportHeaderTexts(typed);
        d->PIMPRIME(false);
        // The messages are not cleared between rounds, so one told for an early text also fails
        // the later ones; the first trace names the text that caused it.
        EXPECT_TRUE(notifier().entries().empty()) << notifier().texts().join(u'|').toStdString();
        const QString text = PdfText(QStringLiteral("header-typed"));
        // At least three, not exactly three, because a short text such as "1/0" may also turn up
        // elsewhere on the page.
        EXPECT_GE(text.count(typed), 3) << text.toStdString();  // address, phone, e-mail
    }
    d->Destroy();
}

TEST_F(RecipeReportsTest, AMissingReportFileIsToldByName) {
    ASSERT_TRUE(QFile::remove(program().File(QStringLiteral("RecCosto.rpt"))));
    REPORTESR* d = Dialog();
    d->BREPORTES()->setCurrentIndex(d->BREPORTES()->model()->index(2, 0));
    // Drops whatever was told before, so that the single entry expected next comes from this run.
    notifier().clear();
    d->PIMPRIME(false);
    ASSERT_EQ(notifier().entries().size(), 1u);
    EXPECT_TRUE(notifier().entries()[0].text.startsWith(
        QStringLiteral("No se pudo abrir el reporte RecCosto.rpt")));
    // The failure has to come before printing: no page model may reach the print handler.
    EXPECT_TRUE(m_models.empty());
    d->Destroy();
}

// Copying the shipped files fills in what is missing and leaves alone what is there, so a report
// the kitchen has adapted survives the copy.
TEST_F(RecipeReportsTest, ReportFilesShipWithTheProgramAndAChangedOneStays) {
    for (const char* name : {"RecAporNutrim.rpt", "RecProceso.rpt", "RecCosto.rpt"}) {
        EXPECT_TRUE(QFile::exists(program().File(QLatin1String(name)))) << name;
    }
    const QString file = program().File(QStringLiteral("RecCosto.rpt"));
    QByteArray mine = testing_support::ReadFileBytes(file);
    mine.replace("Costeo de la Receta", "Costeo de nuestra cocina");
    testing_support::WriteFileBytes(file, mine);
    // Removing another report shows that the copy really ran: a copy that did nothing would also
    // leave the changed file as it was.
    ASSERT_TRUE(QFile::remove(program().File(QStringLiteral("RecProceso.rpt"))));
    CopyShippedFiles(QStringLiteral(TALVENORA_RESOURCES_DIR "/shipped"), program().folder());
    EXPECT_EQ(testing_support::ReadFileBytes(file), mine);
    EXPECT_TRUE(QFile::exists(program().File(QStringLiteral("RecProceso.rpt"))));
}

// The dialog takes key, portions and cost when it is opened and must not read them again from the
// list. If it followed the list to recipe 40002, the total for 10 diners would be 3.00 x 10, "$
// 30.00", not "$   125.00".
TEST_F(RecipeReportsTest, ReportesInTheRecipeListKeepsItsRecipeWhileTheListMoves) {
    m_main->PRECETAS();
    auto* recipes = dynamic_cast<PRECETAS*>(Slot(m_main->ORECETAS));
    ASSERT_NE(recipes, nullptr);
    grid::bBrowser* list = recipes->OBROWSER();
    ASSERT_EQ(list->model()->rowCount(), 2);
    list->setCurrentIndex(list->model()->index(1, 0));  // "Pollo en salsa verde"
    Click(recipes, "PREPORTES");
    REPORTESR* d = nullptr;
    // The button's click hands back no pointer, so the dialog is looked up among the application's
    // top-level windows.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* r = qobject_cast<REPORTESR*>(w)) d = r;
    }
    ASSERT_NE(d, nullptr);
    // Opened from the list, the dialog belongs to the recipe window, not to the main window as in
    // Dialog().
    EXPECT_EQ(d->owner(), recipes);
    EXPECT_EQ(d->Caption(), QStringLiteral("Reportes de la Receta Pollo en salsa verde"));
    EXPECT_EQ(d->NCOMENSALES(), 4);

    list->setCurrentIndex(list->model()->index(0, 0));  // the list moves to another recipe
    d->SetNCOMENSALES(10);
    d->BREPORTES()->setCurrentIndex(d->BREPORTES()->model()->index(2, 0));
    Click(d, "PIMPRIME");
    // The size is checked first because operator[] below would add an empty setting for a name
    // that is missing.
    ASSERT_EQ(m_vars.size(), 12u);
    EXPECT_EQ(m_vars[QStringLiteral("NRECETA")].value, Value(40001.0));
    EXPECT_EQ(m_vars[QStringLiteral("NPRECIO")].value, Value(12.5));
    EXPECT_EQ(m_vars[QStringLiteral("CPRECIOTOT")].value, Value(QStringLiteral("$   125.00")));
    d->Destroy();
    DrainEvents();
}

}  // namespace
