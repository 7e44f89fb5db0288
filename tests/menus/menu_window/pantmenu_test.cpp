/*
 * Drives the menu window with simulated keys and clicks inside a started program and checks its
 * tabs, buttons, reports, net gram arithmetic and closing. Open() goes through the main menu; the
 * window starts as a list, and NUEVO or SELECCIONA turns it into the form whose tabs hold the
 * meals. What is typed in a meal grid lands in the row table of that meal, which MealRow reads
 * back. Messages pile up in the program's notifier, so it is cleared before a step whose own
 * messages are checked. Tabs and EditCell cells count from 0, while meal pages, open columns,
 * record numbers and report numbers count from 1.
 */
#include "menus/menu_window_fixture.h"

#include "menus/meal_types/pcomidas.h"
#include "menus/menu_window/menureps.h"
#include "menus/menu_window/resumen.h"
#include "test_support.h"

#include <functional>

#include <QComboBox>
#include <QTabWidget>

namespace {

using menu_fixture::Line;

// Walks list, form and list again: SELECCIONA enters the form, PBGUARDAR stays in it and
// PBCANCELAR leaves it.
TEST_F(MenuWindowTest, TabsFollowTheMealTypesAndTheListShowsOnlyItsControls) {
    PANTMENU* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Caption(), QStringLiteral(u"Menús"));
    EXPECT_FALSE(w->IsSystemCommandEnabled(gui::SystemCommand::kClose));
    QTabWidget* tabs = w->TCOMIDADET();
    QStringList titles, names;
    for (int i = 0; i < tabs->count(); ++i) {
        titles << tabs->tabText(i);
        names << tabs->widget(i)->objectName();
    }
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Desayuno"), QStringLiteral("Comida"),
                                   QStringLiteral("Cena"), QStringLiteral("Resumen"),
                                   QStringLiteral("Reportes")}));
    // The pages' object names, in tab order. They are separate from the titles: the second page
    // stays Pagina02 whatever its meal is called.
    const QStringList symbols{QStringLiteral("COMIDADET"), QStringLiteral("Pagina02"),
                              QStringLiteral("Pagina03"), QStringLiteral("RESUMEN"),
                              QStringLiteral("REPORTES")};
    EXPECT_EQ(names, symbols);
    EXPECT_EQ(w->TCOMIDADET()->Symbols(), symbols);
    // The lower-case symbol still finds the RESUMEN page, so the lookup ignores case.
    EXPECT_EQ(w->TCOMIDADET()->GetPage(QStringLiteral("resumen")), w->OPAGRESUMEN());
    EXPECT_EQ(w->ATABSR, symbols);
    // Counts the meals alone; the summary and report tabs bring the tab count to 5.
    EXPECT_EQ(w->NTOTCOMIDAS, 3);
    EXPECT_EQ(w->ACOMENSALES[1].name, QStringLiteral("Comida"));
    EXPECT_EQ(w->ACOMENSALES[1].diners, 100);

    // LFORMA is false while the list shows and true while the form does.
    EXPECT_FALSE(w->LFORMA);
    // Shown looks only at the controls in ACONTROLES and keeps their order, so this comparison
    // depends on that order too. PBCANCELAR belongs to both states.
    EXPECT_EQ(Shown(w), (QStringList{QStringLiteral("BRTABLA"), QStringLiteral("NUEVO"),
                                     QStringLiteral("SELECCIONA"), QStringLiteral("PBCANCELAR")}));
    // An empty list: "Selecciona" says there is no menu to open and starts a new one.
    Press(w, "SELECCIONA");
    EXPECT_EQ(program.notifier().texts(),
              QStringList{QStringLiteral(u"No hay ningún menú seleccionado para abrir.\n"
                                         u"Se empieza un menú nuevo.")});
    EXPECT_TRUE(w->LFORMA);
    // A menu just started has number 0.
    EXPECT_EQ(w->NNUMMENU, 0);
    EXPECT_EQ(Shown(w), (QStringList{QStringLiteral("TXTMENU"), QStringLiteral("CMENU"),
                                     QStringLiteral("TCOMIDADET"), QStringLiteral("PBSIGUIENTE"),
                                     QStringLiteral("PBANTERIOR"), QStringLiteral("PBGUARDAR"),
                                     QStringLiteral("PBCANCELAR")}));
    // "Guardar" on the untouched new menu writes nothing and says so.
    program.notifier().clear();
    // The bytes are taken before the save, so that a write of any kind to the table would show,
    // even one that adds no record.
    const QByteArray master =
        testing_support::ReadFileBytes(program.File(QStringLiteral("MenuMaster.DBF")));
    Press(w, "PBGUARDAR");
    EXPECT_EQ(program.notifier().texts(),
              QStringList{QStringLiteral("No hay cambios que guardar.")});
    EXPECT_EQ(program.notifier().entries()[0].caption, QStringLiteral(u"Menús"));
    EXPECT_TRUE(w->LFORMA);
    EXPECT_EQ(testing_support::ReadFileBytes(program.File(QStringLiteral("MenuMaster.DBF"))),
              master);
    // "Terminar" saves the same way but has nothing to tell.
    program.notifier().clear();
    Press(w, "PBCANCELAR");
    EXPECT_FALSE(w->LFORMA);
    EXPECT_TRUE(program.notifier().texts().isEmpty());
}

TEST_F(MenuWindowTest, PrintButtonsShowOnlyOnTheReportPageAndSteppingWraps) {
    PANTMENU* w = Open();
    ASSERT_NE(w, nullptr);
    Press(w, "NUEVO");
    QTabWidget* tabs = w->TCOMIDADET();
    // isVisibleTo(w) asks whether the control would show if w did, so the answer does not hang on
    // the window being on screen. Both buttons must show; one alone counts as not shown.
    auto printShown = [w] {
        return w->Control(QStringLiteral("PVISTAPREVIA"))->isVisibleTo(w) &&
               w->Control(QStringLiteral("PIMPRIME"))->isVisibleTo(w);
    };
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_FALSE(printShown());
    Press(w, "PBANTERIOR");  // from the first meal to the report page
    EXPECT_EQ(tabs->currentIndex(), 4);
    EXPECT_TRUE(printShown());
    Press(w, "PBANTERIOR");
    EXPECT_EQ(tabs->currentIndex(), 3);
    EXPECT_FALSE(printShown());
    Press(w, "PBSIGUIENTE");
    Press(w, "PBSIGUIENTE");  // from the report page to the first meal
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_FALSE(printShown());
    Press(w, "PBSIGUIENTE");
    EXPECT_EQ(tabs->currentIndex(), 1);
    // The user's click on a tab goes the same way as the buttons.
    QTabBar* bar = tabs->tabBar();
    // The click goes to the tab bar itself at the middle of the tab, so the page change comes from
    // the widget and not from a call to setCurrentIndex.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(4).center());
    EXPECT_EQ(tabs->currentIndex(), 4);
    EXPECT_TRUE(printShown());
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    EXPECT_EQ(tabs->currentIndex(), 2);
    EXPECT_FALSE(printShown());

    // "Terminar" with no changes goes back to the list and writes nothing.
    Press(w, "PBCANCELAR");
    EXPECT_FALSE(w->LFORMA);
    EXPECT_FALSE(printShown());
    // No record was appended to the menu table by starting a new menu and leaving it.
    EXPECT_EQ(w->BMENUSERVER()->LastRec(), 0);
    // "Terminar" in the list ends the window and empties the main window's slot.
    QPointer<PANTMENU> guard(w);
    // The window is destroyed during this press. w dangles afterwards, and only the guard, which
    // turns null with the object, may be looked at.
    Press(w, "PBCANCELAR");
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(program.shell()->OMENUS.isNull());
}

TEST_F(MenuWindowTest, TheReportPageListsTheFiveReportsAndKeepsTheChosenOne) {
    PANTMENU* w = Open();
    ASSERT_NE(w, nullptr);
    Press(w, "NUEVO");
    MENUREPS* page = w->OPAGREPORTES();
    ASSERT_NE(page, nullptr);
    grid::bBrowser* grid = page->DBREPORTES();
    // Asserted, not just expected, because the loop below reads five rows and the second column.
    ASSERT_EQ(grid->model()->rowCount(), 5);
    ASSERT_EQ(grid->ColumnCount(), 2);
    QStringList titles;
    for (int r = 0; r < 5; ++r) titles << grid->model()->index(r, 1).data().toString().trimmed();
    EXPECT_EQ(titles, (QStringList{QStringLiteral(u"Aportación Nutrimental"),
                                   QStringLiteral("Platillos"),
                                   QStringLiteral(u"Ingredientes - Almacén"),
                                   QStringLiteral("Ingredientes - Compras"),
                                   QStringLiteral("Costos")}));
    // The report number is the grid row plus 1: row 0 at the start gives 1, and row 2 chosen below
    // gives 3, which is entry 2 of AREPORTES().
    EXPECT_EQ(w->ChosenReport(), 1);
    w->TCOMIDADET()->setCurrentIndex(4);
    grid->setCurrentIndex(grid->model()->index(2, 1));
    EXPECT_EQ(w->ChosenReport(), 3);
    // Stepping on from tab 4 wraps to tab 0 and stepping back wraps to 4 again, so the report page
    // is left and re-entered while its chosen row must survive.
    Press(w, "PBSIGUIENTE");
    Press(w, "PBANTERIOR");
    EXPECT_EQ(w->TCOMIDADET()->currentIndex(), 4);
    EXPECT_EQ(w->ChosenReport(), 3);
    EXPECT_EQ(PANTMENU::AREPORTES()[2].file, QStringLiteral("MenuAlmacen.rpt"));
}

TEST_F(MenuWindowTest, MealPageComputesNetGramsAsTheUserTypes) {
    PANTMENU* w = Open();
    ASSERT_NE(w, nullptr);
    Press(w, "NUEVO");
    grid::bBrowser* grid = w->MealPage(1)->ODBALIMENTOS();
    ASSERT_NE(grid, nullptr);
    // GetOpenColumn counts from 1 and EditCell from 0: open column 1 is the dish cell (row, 0),
    // and open column 5 is model column 4.
    EXPECT_EQ(grid->GetOpenColumn(1)->Caption(), QStringLiteral("Platillo o Ingrediente"));
    EXPECT_EQ(grid->GetOpenColumn(5)->Caption(), QStringLiteral("Peso Neto (g)"));

    // Picking a dish by name fills key, units, weights and the net grams of one base unit,
    // and keeps the quantity typed before.
    EditCell(grid, 0, 1, QStringLiteral("3"));
    // The quantity goes in first on purpose: with 3 already there, the pick still yields 240 net
    // grams, the weight of one cup, and not 720.
    EditCell(grid, 0, 0, QStringLiteral("Prueba platillo"));
    grid::Row row = MealRow(w, 1, 0);
    // The meal_row constants are field positions from 1, as FieldPut takes them; a grid::Row is
    // indexed from 0, hence the - 1.
    EXPECT_EQ(row[meal_row::kCveIng - 1].number(), 20003);
    EXPECT_EQ(row[meal_row::kCantidad - 1].number(), 3);
    EXPECT_EQ(row[meal_row::kUnidad - 1].string().trimmed(), QStringLiteral("taza"));
    EXPECT_EQ(row[meal_row::kUnidadb - 1].string().trimmed(), QStringLiteral("taza"));
    EXPECT_EQ(row[meal_row::kPesoUnit - 1].number(), 240);
    EXPECT_EQ(row[meal_row::kPorComes - 1].number(), 1);
    EXPECT_EQ(row[meal_row::kPesoNeto - 1].number(), 240);
    EXPECT_TRUE(w->LMODIFICADO);

    struct Case {
        const char* name;
        const char* quantity;  // typed in "Cantidad", or nullptr
        const char* unit;      // typed in "Unidad", or nullptr
        const char* base;
        double unitWeight, edible;
        double net;
    };
    // Net grams are the typed amount in grams times the edible share: 150 g x 0.9 = 135, and 0.5
    // Kg = 500 g x 0.9 = 450, with the piece's 120 g playing no part. Two cups weigh 2 x 240 = 480
    // although the base is a 300 g glass. Three teaspoons make one 15 g spoon. A unit that cannot
    // be weighed gives 0, whereas a quantity of 0 or unreadable text keeps the old 77.
    const Case cases[] = {
        {"two cups on a glass base", "2", "taza", "vaso", 300, 1, 480},
        {"150 g of a piece", "150", "g", "pieza", 120, 0.9, 135},
        {"half a kilogram", "0.5", "Kg", "pieza", 120, 0.9, 450},
        {"teaspoons on a spoon base", "3", "cucharadita", "cucharada", 15, 1, 15},
        {"a unit no rule weighs", "2", "pieza", "rebanada", 30, 1, 0},
        {"quantity 0 leaves the row", "0", nullptr, "pieza", 50, 1, 77},
        {"text no number reads leaves the row", "abc", nullptr, "pieza", 50, 1, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid::bArrayServer* rows = w->ASERVIDORES[0];
        // Record 2 is grid row 1, so the row filled by the dish above is not touched.
        ASSERT_TRUE(rows->GoTo(2));
        ASSERT_TRUE(rows->FieldPut(meal_row::kCantidad, 1.0).ok());
        ASSERT_TRUE(rows->FieldPut(meal_row::kUnidad, QString::fromLatin1(c.base)).ok());
        ASSERT_TRUE(rows->FieldPut(meal_row::kUnidadb, QString::fromLatin1(c.base)).ok());
        ASSERT_TRUE(rows->FieldPut(meal_row::kPesoUnit, c.unitWeight).ok());
        ASSERT_TRUE(rows->FieldPut(meal_row::kPorComes, c.edible).ok());
        // 77 is a marker that none of the calculations gives, so a row left alone can be told from
        // one computed as 0.
        ASSERT_TRUE(rows->FieldPut(meal_row::kPesoNeto, 77.0).ok());
        // The fields were written straight to the row table, behind the grid, so it has to read
        // them again before a cell is edited.
        grid->Refresh();
        // The unit goes in before the quantity, so the figure checked is the one worked out after
        // the last edit, with both values in place. Without a unit the row keeps its base unit.
        if (c.unit) EditCell(grid, 1, 2, QString::fromLatin1(c.unit));
        EditCell(grid, 1, 1, QString::fromLatin1(c.quantity));
        EXPECT_DOUBLE_EQ(MealRow(w, 1, 1)[meal_row::kPesoNeto - 1].number(), c.net);
        // The cell must show the same figure with three decimals, such as 480.000.
        EXPECT_EQ(grid->model()->index(1, 4).data().toString().trimmed(),
                  QString::number(c.net, 'f', 3));
    }
}

// Global because Qt takes a plain function pointer as message handler, which cannot carry a
// capture.
QStringList g_qtWarnings;
void RecordQtWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
    // The offscreen platform's notes on what it cannot do (raise, grab) are no fault.
    if (type == QtDebugMsg || type == QtInfoMsg ||
        text.startsWith(u"This plugin does not support")) {
        return;
    }
    g_qtWarnings << text;
}

// Qt's own warnings (an editor closed by a view that does not own it, and the like) while the
// menu window is used and closed.
TEST_F(MenuWindowTest, ClosingTheWindowWritesNoWarning) {
    struct Case {
        const char* name;
        std::function<void(PANTMENU*, grid::bBrowser*)> before;  // with a meal grid
        bool endProgram;  // the program ends instead of "Terminar" twice
    };
    // Unlike EditCell, this presses no Enter: the half-typed text stays in an open editor, which
    // is the state the window must cope with when it closes.
    const auto openEditor = [](PANTMENU*, grid::bBrowser* g) {
        g->setFocus();
        g->setCurrentIndex(g->model()->index(0, 0));
        QTest::keyClick(g, Qt::Key_F2);
        if (auto* combo = qobject_cast<QComboBox*>(g->EditControl())) {
            QTest::keyClicks(combo, QStringLiteral("Prueba"));
        }
    };
    const Case cases[] = {
        {"a dish picked", [](PANTMENU*, grid::bBrowser* g) {
             EditCell(g, 0, 0, QStringLiteral("Prueba platillo"));
         }, false},
        {"an editor open", openEditor, false},
        {"a dish picked, then another editor open",
         [&](PANTMENU* w, grid::bBrowser* g) {
             EditCell(g, 0, 0, QStringLiteral("Prueba platillo"));
             EditCell(g, 0, 1, QStringLiteral("2"));
             openEditor(w, g);
         }, false},
        {"an editor open, then the summary page",
         [&](PANTMENU* w, grid::bBrowser* g) {
             openEditor(w, g);
             // Tab 3 is the summary, so the grid's page is hidden while its editor is still open.
             w->TCOMIDADET()->setCurrentIndex(3);
         }, false},
        {"an editor open, then the program ends", openEditor, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The restart comes before the handler is installed, so warnings from ending the earlier
        // program are not counted against this case.
        if (c.endProgram) {
            program.End();
            program.Start();
        }
        g_qtWarnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(RecordQtWarning);
        PANTMENU* w = Open();
        ASSERT_NE(w, nullptr);
        Press(w, "NUEVO");
        // A name and the modified mark give "Terminar" a changed menu to deal with, unlike the
        // untouched one in the tests above.
        w->SetCMENU(QStringLiteral("Menu de prueba"));
        w->MarkModified();
        c.before(w, w->MealPage(1)->ODBALIMENTOS());
        DrainEvents();
        if (c.endProgram) {
            program.End();
        } else {
            // The first press leaves the form for the list, the second ends the window.
            Press(w, "PBCANCELAR");
            Press(w, "PBCANCELAR");
            EXPECT_TRUE(program.shell()->OMENUS.isNull());
        }
        DrainEvents();
        // Objects given to deleteLater are destroyed here, while the recorder is still installed,
        // so warnings from their destructors are caught as well. Restoring the handler earlier
        // would lose them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qInstallMessageHandler(previous);
        EXPECT_EQ(g_qtWarnings, QStringList());
    }
}

// Both windows need the TlComidas table for themselves: whichever opens second is refused with one
// message naming the table, and gets it once the first has closed.
TEST_F(MenuWindowTest, TheMealTypesWindowHoldsTheTableAgainstTheMenuWindowAndTheReverse) {
    PANTMENU* w = Open();
    ASSERT_NE(w, nullptr);
    program.notifier().clear();
    program.shell()->menu()->Choose(26690);  // "Define Comidas"
    DrainEvents();
    ASSERT_EQ(program.notifier().entries().size(), 1u);
    EXPECT_TRUE(program.notifier().texts()[0].contains(QStringLiteral("La tabla TlComidas.DBF")));
    for (gui::Window* c : program.shell()->Children()) EXPECT_EQ(dynamic_cast<PCOMIDAS*>(c), nullptr);
    // One press is enough, since the window is still in its list; closing it frees the table for
    // the next step.
    Press(w, "PBCANCELAR");

    // The meal types window renumbers on its end; a menu window made after shows its pages.
    program.shell()->menu()->Choose(26690);
    DrainEvents();
    PCOMIDAS* types = nullptr;
    for (gui::Window* c : program.shell()->Children()) {
        if (auto* p = dynamic_cast<PCOMIDAS*>(c)) types = p;
    }
    ASSERT_NE(types, nullptr);
    program.notifier().clear();
    EXPECT_EQ(Open(), nullptr);
    ASSERT_EQ(program.notifier().entries().size(), 1u);
    EXPECT_TRUE(program.notifier().texts()[0].contains(QStringLiteral("La tabla TlComidas.DBF")));
    // Row 1 is the second meal, Comida. Deleting it and adding a blank one turns Desayuno, Comida,
    // Cena into Desayuno, Cena and an unnamed third meal.
    types->BRCOMIDAS()->setCurrentIndex(types->BRCOMIDAS()->model()->index(1, 0));
    types->BORRAR();
    types->NUEVO();
    types->CERRAR();
    DrainEvents();
    PANTMENU* again = Open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->ATITS, (QStringList{QStringLiteral("Desayuno"), QStringLiteral("Cena"),
                                         QString(), QStringLiteral("Resumen"),
                                         QStringLiteral("Reportes")}));
    // Index 2 is the added meal: it is numbered 3, right after Cena, and has 100 diners though
    // none were typed.
    EXPECT_EQ(again->ACOMENSALES[2].number, 3);
    EXPECT_EQ(again->ACOMENSALES[2].diners, 100);
}

}  // namespace
