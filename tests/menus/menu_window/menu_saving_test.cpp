/*
 * Types menus into the menu window through its own controls, then checks the DBF tables, the list,
 * the summary page and the messages that result. A test starts from a filled but unsaved window,
 * presses a button such as PBGUARDAR or PBCANCELAR, and compares the window's state with records
 * read back from the program's folder. The notifier collects every box in order, so a test clears
 * it before counting, and a scripted answer has to be queued before the action that asks. Where no
 * answer is scripted, these tests rely on the question being taken as yes.
 */
#include "menus/menu_window_fixture.h"

#include <QPointer>

#include "data/schema.h"
#include "menus/menu_window/resumen.h"
#include "menus/store/menu_store.h"
#include "platform/xbase/runtime_settings.h"
#include "platform/gui/menu.h"
#include "platform/notify/notifier.h"
#include "shell/standard_shell_window.h"
#include "shell/unsaved_edits.h"

namespace {

// Fills the fixture menu "M1" through the window: 150 g of the solid food for breakfast and
// 250 ml of the liquid for lunch.
void TypeFixtureMenu(PANTMENU* w) {
    auto* name = qobject_cast<QLineEdit*>(w->Control(QStringLiteral("CMENU")));
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("M1"));
    // Tabs count from 0 and meal pages from 1, so tab 0 goes with MealPage(1). The tab is brought
    // to the front before its grid is typed into.
    w->TCOMIDADET()->setCurrentIndex(0);
    grid::bBrowser* breakfast = w->MealPage(1)->ODBALIMENTOS();
    // Grid columns are 0 for the dish, 1 for the quantity and 2 for the unit. The unit is not
    // typed here, so both lines keep the one the dish brings.
    MenuWindowTest_EditCell(breakfast, 0, 0, QStringLiteral("Prueba solido"));
    MenuWindowTest_EditCell(breakfast, 0, 1, QStringLiteral("150"));
    w->TCOMIDADET()->setCurrentIndex(1);
    grid::bBrowser* lunch = w->MealPage(2)->ODBALIMENTOS();
    MenuWindowTest_EditCell(lunch, 0, 0, QStringLiteral("Prueba liquido"));
    MenuWindowTest_EditCell(lunch, 0, 1, QStringLiteral("250"));
}

// Adds to the window fixture a typed menu that is not yet saved, and two readers that open the
// tables afresh on each call, so a check sees what was stored and not what the window holds.
class MenuSavingTest : public MenuWindowTest {
protected:
    // Returns null when the window does not open. ASSERT macros cannot be used in a function that
    // returns a value, so the failure is recorded with EXPECT and each test asserts the pointer
    // itself before going on.
    PANTMENU* NewFixtureMenu() {
        PANTMENU* w = Open();
        EXPECT_NE(w, nullptr);
        if (!w) return nullptr;
        Press(w, "NUEVO");
        TypeFixtureMenu(w);
        return w;
    }
    // Reads by record number, counted from 1, not by key. The expected values therefore also fix
    // the order in which the save writes its records.
    xbase::Value Stored(const QString& file, int64_t rec, const char16_t* field) {
        xbase::DbServer t;
        EXPECT_TRUE(t.Open(program.File(file), xbase::DbServer::Share::kShared, true).ok());
        t.GoTo(rec);
        return t.FieldGet(QStringView(field));
    }
    // Counts physical records. In a DBF a deleted record is only marked, so this is not a count of
    // live lines once something has been removed.
    int64_t Records(const QString& file) {
        xbase::DbServer t;
        EXPECT_TRUE(t.Open(program.File(file), xbase::DbServer::Share::kShared, true).ok());
        return t.LastRec();
    }
};

TEST_F(MenuSavingTest, SavingTheFixtureMenuWritesItsRecordsAndListsIt) {
    PANTMENU* w = NewFixtureMenu();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->LMODIFICADO);
    Press(w, "PBGUARDAR");
    EXPECT_TRUE(program.notifier().entries().empty()) << program.notifier().texts().join(u'|').toStdString();
    EXPECT_FALSE(w->LMODIFICADO);
    // The menu gets its number from the save: the first one is 1, and the counter kept in NUMMENU
    // must have moved to the same value.
    EXPECT_EQ(w->NNUMMENU, 1);
    EXPECT_TRUE(w->LFORMA);
    EXPECT_EQ(Stored(TableFile(ProgramTable::kTalvenoraSA), 1, u"NUMMENU").number(), 1);
    // One record for the whole menu and one for each of the three meals, written even for the
    // empty dinner.
    ASSERT_EQ(Records(TableFile(ProgramTable::kMenuMaster)), 4);
    // In record order: total, breakfast, lunch, dinner. 150 g of the solid give 540 and 250 ml of
    // the liquid give 155, so the total is 695. The liquid alone contributes the 220 below.
    const double energies[] = {695, 540, 155, 0};
    const double liquids[] = {220, 0, 220, 0};
    for (int rec = 1; rec <= 4; ++rec) {
        // The meal number runs from 0 to 3 over records 1 to 4, with 0 standing for the whole
        // menu.
        EXPECT_EQ(Stored(TableFile(ProgramTable::kMenuMaster), rec, u"Campo04").number(), rec - 1);
        EXPECT_EQ(Stored(TableFile(ProgramTable::kMenuMaster), rec, u"Campo02").string().trimmed(),
                  QStringLiteral("M1"));
        EXPECT_EQ(Stored(TableFile(ProgramTable::kMenuMaster), rec, u"Campo05").number(),
                  energies[rec - 1]);
        EXPECT_EQ(Stored(TableFile(ProgramTable::kMenuMaster), rec, u"Campo53").number(),
                  liquids[rec - 1]);
        EXPECT_EQ(Stored(TableFile(ProgramTable::kMenuMaster), rec, u"Fecha").date(),
                  QDate::currentDate());
    }
    // Empty grid rows are not stored: two typed dishes make two detail records. The second is the
    // lunch line, and its ORDEN is 1 because the order starts again in each meal.
    ASSERT_EQ(Records(QStringLiteral("MenuDetail.DBF")), 2);
    EXPECT_EQ(Stored(QStringLiteral("MenuDetail.DBF"), 2, u"CLAVE").number(), 20002);
    EXPECT_EQ(Stored(QStringLiteral("MenuDetail.DBF"), 2, u"COMIDA").number(), 2);
    EXPECT_EQ(Stored(QStringLiteral("MenuDetail.DBF"), 2, u"ORDEN").number(), 1);
    EXPECT_EQ(Stored(QStringLiteral("MenuDetail.DBF"), 2, u"CANTIDAD").number(), 250);
    EXPECT_EQ(Stored(QStringLiteral("MenuDetail.DBF"), 2, u"PesoNeto").number(), 250);

    // The list: one row with the menu's figures.
    Press(w, "PBCANCELAR");
    EXPECT_FALSE(w->LFORMA);
    grid::bBrowser* list = w->BRTABLA();
    ASSERT_EQ(list->model()->rowCount(), 1);
    EXPECT_EQ(list->ColumnCount(), 47);
    EXPECT_EQ(list->Freeze(), 2);
    // GetOpenColumn counts from 1 while the caption array and the model count from 0, so column 3,
    // caption 2 and model column 2 below are the same column, the one showing 695.
    EXPECT_EQ(list->GetOpenColumn(3)->Caption(), GENCABEZADOS[2]);
    EXPECT_EQ(list->model()->index(0, 2).data().toString().trimmed(), QStringLiteral("695"));
    EXPECT_EQ(list->model()->index(0, 27).data().toString().trimmed(), QStringLiteral("220"));
}

TEST_F(MenuSavingTest, TheSaveIsStampedByTheProgramsClock) {
    const QDateTime at(QDate(2026, 3, 14), QTime(9, 5, 7));
    // Fixes the clock at a moment with one-digit hour, minute and second, so the stored time also
    // proves the zero padding: 9:05:07 becomes "09:05:07".
    xbase::SetClock([at] { return at; });
    PANTMENU* w = NewFixtureMenu();
    ASSERT_NE(w, nullptr);
    Press(w, "PBGUARDAR");
    // The fixed clock is dropped as soon as the save is done, because it is set outside the window
    // and would otherwise reach the tests that follow.
    xbase::SetClock({});
    for (int rec = 1; rec <= 4; ++rec) {
        EXPECT_EQ(Stored(TableFile(ProgramTable::kMenuMaster), rec, u"Fecha").date(), at.date());
        EXPECT_EQ(Stored(TableFile(ProgramTable::kMenuMaster), rec, u"Hora").string(),
                  QStringLiteral("09:05:07"));
    }
    // The window keeps the same stamp as the records it has just written.
    EXPECT_EQ(w->DFECHA, at.date());
    EXPECT_EQ(w->CHORA, QStringLiteral("09:05:07"));
}

TEST_F(MenuSavingTest, SeleccionaLoadsTheMenuWithNamesLookedUpAgain) {
    PANTMENU* w = NewFixtureMenu();
    ASSERT_NE(w, nullptr);
    Press(w, "PBCANCELAR");  // saves, then the list
    ASSERT_EQ(w->NNUMMENU, 1);
    // The liquid leaves the catalogue: its line loads as "No Encontrado".
    GINGREDIENTES.removeIf([](const IngredientRow& r) { return r.key == 20002; });
    // SELECCIONA loads the list's current row, so a row has to be made current first.
    w->BRTABLA()->setCurrentIndex(w->BRTABLA()->model()->index(0, 1));
    Press(w, "SELECCIONA");
    EXPECT_TRUE(w->LFORMA);
    // Filling the form from the tables must not count as an edit, or leaving the menu untouched
    // would ask to save it.
    EXPECT_FALSE(w->LMODIFICADO);
    EXPECT_EQ(w->CMENU(), QStringLiteral("M1"));
    EXPECT_EQ(w->CMENUANT, QStringLiteral("M1"));
    // The meal_row constants count from 1 and the row's values from 0, hence the subtraction.
    EXPECT_EQ(MealRow(w, 1, 0)[meal_row::kPlatillo - 1].string().trimmed(),
              QStringLiteral("Prueba solido"));
    EXPECT_EQ(MealRow(w, 1, 0)[meal_row::kCantidad - 1].number(), 150);
    EXPECT_EQ(MealRow(w, 2, 0)[meal_row::kPlatillo - 1].string(), QStringLiteral("No Encontrado"));
    // The line keeps its key although the name could not be found, so the dish is still
    // identified.
    EXPECT_EQ(MealRow(w, 2, 0)[meal_row::kCveIng - 1].number(), 20002);
    // A loaded meal is filled up to 20 rows, although this menu has at most one line in a meal,
    // which leaves blank rows to type into.
    EXPECT_EQ(w->ASERVIDORES[2]->LastRec(), 20);
    EXPECT_EQ(w->MealPage(1)->ODBALIMENTOS()->model()->index(0, 0).data().toString().trimmed(),
              QStringLiteral("Prueba solido"));
}

TEST_F(MenuSavingTest, TheRenameQuestionComesOnceForASavedMenuWhoseNameChanged) {
    PANTMENU* w = NewFixtureMenu();
    ASSERT_NE(w, nullptr);
    auto* name = qobject_cast<QLineEdit*>(w->Control(QStringLiteral("CMENU")));
    // A new menu: no question while its name is typed.
    w->MealPage(1)->ODBALIMENTOS()->setFocus();
    EXPECT_TRUE(program.notifier().entries().empty());
    Press(w, "PBGUARDAR");
    ASSERT_EQ(w->NNUMMENU, 1);

    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("X"));
    // The answer is queued before the focus moves, because losing the focus is what raises the
    // question.
    program.notifier().ScriptAnswer(notify::Answer::kNo);
    w->MealPage(1)->ODBALIMENTOS()->setFocus();  // the name edit loses the focus
    ASSERT_EQ(program.notifier().entries().size(), 1u);
    EXPECT_EQ(program.notifier().entries()[0].text,
              QStringLiteral(u"¿Desea modificar el Nombre del Menú?"));
    EXPECT_EQ(program.notifier().entries()[0].caption, QStringLiteral(u"Nombre del Menú"));
    EXPECT_EQ(program.notifier().entries()[0].buttons, notify::Buttons::kYesNo);
    // The answer No puts the saved name back in place of the typed "M1X".
    EXPECT_EQ(w->CMENU(), QStringLiteral("M1"));
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("Y"));
    w->MealPage(1)->ODBALIMENTOS()->setFocus();
    // The notifier was not cleared, so a count still at 1 shows that the second change of name
    // asked nothing within this visit.
    EXPECT_EQ(program.notifier().entries().size(), 1u);

    // A new visit of the edit view asks again, and Yes takes the new name.
    Press(w, "PBCANCELAR");
    Press(w, "SELECCIONA");
    // Leaving the edit view may have raised a box of its own. Clearing here makes the count below
    // cover the rename question alone.
    program.notifier().clear();
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("Z"));
    w->MealPage(1)->ODBALIMENTOS()->setFocus();
    ASSERT_EQ(program.notifier().entries().size(), 1u);
    // Accepting makes the new name the reference for later comparisons, and the menu counts as
    // edited until it is saved.
    EXPECT_EQ(w->CMENUANT, w->CMENU());
    EXPECT_TRUE(w->LMODIFICADO);
}

TEST_F(MenuSavingTest, AUnitWithoutWeightWritesNothingAndTerminarStays) {
    PANTMENU* w = NewFixtureMenu();
    ASSERT_NE(w, nullptr);
    Press(w, "PBGUARDAR");
    w->TCOMIDADET()->setCurrentIndex(1);
    grid::bBrowser* lunch = w->MealPage(2)->ODBALIMENTOS();
    // The liquid has no known weight by the piece, so the grid takes the unit but the line cannot
    // be turned into grams.
    MenuWindowTest_EditCell(lunch, 0, 2, QStringLiteral("pieza"));
    EXPECT_TRUE(w->LMODIFICADO);
    // The whole folder is compared before and after, which catches a partial write in any table,
    // not just in the menu's own.
    const auto before = menu_fixture::Snapshot(program.folder());
    program.notifier().clear();

    Press(w, "PBGUARDAR");
    ASSERT_EQ(program.notifier().entries().size(), 1u);
    EXPECT_EQ(program.notifier().texts()[0],
              QStringLiteral(u"No se puede determinar el peso con la unidad indicada PIEZA Favor "
                             u"de substituírla por ml, g, Kg, ml, o litro"));
    EXPECT_TRUE(w->LMODIFICADO);
    EXPECT_EQ(menu_fixture::Snapshot(program.folder()), before);

    // "&Terminar" asks; "Sí" runs the save, which is refused again: the menu stays.
    program.notifier().clear();
    Press(w, "PBCANCELAR");
    // Two boxes in order: the question whether to save, then the refusal from the save that the
    // yes started.
    ASSERT_EQ(program.notifier().entries().size(), 2u);
    EXPECT_EQ(program.notifier().texts()[0], SaveEditsQuestion());
    EXPECT_TRUE(w->LFORMA);
    EXPECT_EQ(MealRow(w, 2, 0)[meal_row::kUnidad - 1].string().trimmed(), QStringLiteral("pieza"));
    EXPECT_EQ(menu_fixture::Snapshot(program.folder()), before);
}

TEST_F(MenuSavingTest, TheSummaryPageShowsEachMealAndTheTotalWhenShownAfterAChange) {
    PANTMENU* w = NewFixtureMenu();
    ASSERT_NE(w, nullptr);
    w->TCOMIDADET()->setCurrentIndex(3);
    DrainEvents();
    RESUMEN* page = w->OPAGRESUMEN();
    grid::bBrowser* grid = page->ODBALIMENTOS();
    EXPECT_TRUE(page->Control(QStringLiteral("NCOMENSALES"))->isVisibleTo(page));
    EXPECT_FALSE(grid->Editable());
    EXPECT_EQ(grid->Freeze(), 2);
    EXPECT_EQ(grid->GetOpenColumn(3)->Picture(), QStringLiteral("999%"));
    const grid::Rows& rows = w->SERVIDORRESUMEN->rows();
    // The summary lists the meals first and the total last, unlike the stored records, where the
    // total comes first.
    ASSERT_EQ(rows.size(), 4u);
    const char* labels[] = {"Desayuno", "Comida", "Cena", "Resumen"};
    const double energy[] = {540, 155, 0, 695};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[size_t(i)][0].string(), QString::fromLatin1(labels[i]));
        EXPECT_EQ(rows[size_t(i)][1].number(), energy[i]);
    }
    // Shares from the summed grams and energy: 400 x 18.5 / 695.
    EXPECT_DOUBLE_EQ(rows[3][2].number(), RoundDecimals(400 * 18.5 / 695, 1));
    // Dinner has no energy to divide by, and its share must come out as 0.
    EXPECT_EQ(rows[2][2].number(), 0);
    EXPECT_EQ(rows[3][26].number(), 220);
    EXPECT_EQ(grid->model()->index(3, 2).data().toString().trimmed(), QStringLiteral("11%"));

    // The diners field: the typed value when the edit ends, lowered too.
    auto* diners = qobject_cast<QLineEdit*>(page->Control(QStringLiteral("NCOMENSALES")));
    EXPECT_EQ(VALORF(xbase::Value(diners->text())), 1);
    // The second value is lower than the first, so a field that only accepted increases would
    // fail. Selecting all makes the keys replace the old text, and Return ends the edit.
    for (const char* typed : {"120", "80"}) {
        diners->setFocus();
        diners->selectAll();
        QTest::keyClicks(diners, QString::fromLatin1(typed));
        QTest::keyClick(diners, Qt::Key_Return);
    }
    EXPECT_EQ(w->NNUMCOMENSALES, 80);
    // A negative count is refused with a message, and the edit shows the diners again.
    program.notifier().clear();
    diners->setFocus();
    diners->selectAll();
    QTest::keyClicks(diners, QStringLiteral("-200"));
    QTest::keyClick(diners, Qt::Key_Return);
    ASSERT_EQ(program.notifier().texts().size(), 1);
    EXPECT_TRUE(program.notifier().texts()[0].contains(QStringLiteral(u"no acepta números negativos")));
    EXPECT_EQ(w->NNUMCOMENSALES, 80);
    EXPECT_EQ(VALORF(xbase::Value(diners->text())), 80);
    Press(w, "PBGUARDAR");
    // The number of diners is saved with the menu, here read from its whole-menu record.
    EXPECT_EQ(Stored(TableFile(ProgramTable::kMenuMaster), 1, u"Campo03").number(), 80);

    // A unit that cannot be weighed: the box once, the rows before the meal, no total; the
    // page does not ask again until the menu changes.
    w->TCOMIDADET()->setCurrentIndex(1);
    MenuWindowTest_EditCell(w->MealPage(2)->ODBALIMENTOS(), 0, 2, QStringLiteral("pieza"));
    program.notifier().clear();
    w->TCOMIDADET()->setCurrentIndex(3);
    EXPECT_EQ(program.notifier().entries().size(), 1u) << program.notifier().texts().join(u'|').toStdString();
    // The calculation stops at lunch, the meal with the bad unit, so only the breakfast row is
    // left and neither dinner nor the total appears.
    EXPECT_EQ(w->SERVIDORRESUMEN->rows().size(), 1u);
    // Going to another tab and back, then repainting, gives the page two chances to recalculate.
    // The count must stay at 1.
    w->TCOMIDADET()->setCurrentIndex(4);
    w->TCOMIDADET()->setCurrentIndex(3);
    page->update();
    DrainEvents();
    EXPECT_EQ(program.notifier().entries().size(), 1u);
}

TEST_F(MenuSavingTest, AQuantityIsTypedAsACookWritesItAndATypoIsRefusedInItsCell) {
    PANTMENU* w = NewFixtureMenu();
    ASSERT_NE(w, nullptr);
    w->TCOMIDADET()->setCurrentIndex(0);
    grid::bBrowser* breakfast = w->MealPage(1)->ODBALIMENTOS();
    const QModelIndex cell = breakfast->model()->index(0, 1);
    const QString shown = breakfast->model()->data(cell).toString();
    // The third typo is a letter l in place of the digit 1. A negative number is well formed but
    // refused in the same way.
    for (const char16_t* typo : {u"abc", u"1..2", u"l/2", u"-1"}) {
        const QString text = QString::fromUtf16(typo);
        program.notifier().clear();
        MenuWindowTest_EditCell(breakfast, 0, 1, text);
        ASSERT_EQ(program.notifier().texts().size(), 1) << text.toStdString();
        EXPECT_TRUE(program.notifier().texts()[0].startsWith(
            QStringLiteral(u"La cantidad \"%1\" no es válida").arg(text)))
            << program.notifier().texts()[0].toStdString();
        // A refused text leaves the cell exactly as it was, so the 150 typed by the fixture
        // survives all four attempts.
        EXPECT_EQ(breakfast->model()->data(cell).toString(), shown) << text.toStdString();
    }
    program.notifier().clear();
    MenuWindowTest_EditCell(breakfast, 0, 1, QStringLiteral("1/2"));
    MenuWindowTest_EditCell(breakfast, 1, 0, QStringLiteral("Prueba solido"));
    MenuWindowTest_EditCell(breakfast, 1, 1, QStringLiteral("1 1/2"));
    EXPECT_TRUE(program.notifier().entries().empty())
        << program.notifier().texts().join(u'|').toStdString();
    Press(w, "PBGUARDAR");
    xbase::DbServer t;
    ASSERT_TRUE(t.Open(program.File(QStringLiteral("MenuDetail.DBF")),
                       xbase::DbServer::Share::kShared, true).ok());
    std::vector<double> quantities;
    for (bool more = t.GoTop(); more && !t.Eof(); more = t.Skip()) {
        // Only breakfast lines are collected, since the lunch line of the fixture is in the same
        // table. The fractions are stored as decimals: 1/2 as 0.5 and 1 1/2 as 1.5.
        if (t.FieldGet(u"COMIDA").number() == 1) quantities.push_back(t.FieldGet(u"CANTIDAD").number());
    }
    EXPECT_EQ(quantities, (std::vector<double>{0.5, 1.5}));
}

TEST_F(MenuSavingTest, AMenuNeedsANameAndKeepsItWithoutBlanksAround) {
    PANTMENU* w = Open();
    ASSERT_NE(w, nullptr);
    Press(w, "NUEVO");
    auto* name = qobject_cast<QLineEdit*>(w->Control(QStringLiteral("CMENU")));
    name->setFocus();
    // A name made only of blanks counts as no name. The dish line typed next is valid, so the name
    // is the one thing the save can object to.
    QTest::keyClicks(name, QStringLiteral("  "));
    w->TCOMIDADET()->setCurrentIndex(0);
    MenuWindowTest_EditCell(w->MealPage(1)->ODBALIMENTOS(), 0, 0, QStringLiteral("Prueba solido"));
    MenuWindowTest_EditCell(w->MealPage(1)->ODBALIMENTOS(), 0, 1, QStringLiteral("150"));
    Press(w, "PBGUARDAR");
    EXPECT_EQ(program.notifier().texts(),
              QStringList{QStringLiteral(u"Debe indicar el nombre del menú")});
    EXPECT_EQ(Records(TableFile(ProgramTable::kMenuMaster)), 0);
    EXPECT_TRUE(w->LMODIFICADO);

    program.notifier().clear();
    name->setText(QStringLiteral(" Menu de prueba "));
    Press(w, "PBGUARDAR");
    EXPECT_TRUE(program.notifier().entries().empty())
        << program.notifier().texts().join(u'|').toStdString();
    ASSERT_GT(Records(TableFile(ProgramTable::kMenuMaster)), 0);
    EXPECT_EQ(Stored(TableFile(ProgramTable::kMenuMaster), 1, u"Campo02").string().trimmed(),
              QStringLiteral("Menu de prueba"));
    // The check above trims both ends and would hide a leading blank. This one reads the raw field
    // and shows that the name was stored without it.
    EXPECT_TRUE(
        Stored(TableFile(ProgramTable::kMenuMaster), 1, u"Campo02").string().startsWith(u'M'));
}

TEST_F(MenuSavingTest, ClearingADishInTheMiddleRemovesOnlyItsLine) {
    PANTMENU* w = NewFixtureMenu();
    ASSERT_NE(w, nullptr);
    w->TCOMIDADET()->setCurrentIndex(2);
    grid::bBrowser* dinner = w->MealPage(3)->ODBALIMENTOS();
    for (int r = 0; r < 3; ++r) {
        MenuWindowTest_EditCell(dinner, r, 0, QStringLiteral("Prueba solido"));
        // Dinner gets three lines of 10, 20 and 30, which with one breakfast and one lunch line
        // make the five records expected after the first save.
        MenuWindowTest_EditCell(dinner, r, 1, QString::number(10 * (r + 1)));
    }
    Press(w, "PBGUARDAR");
    ASSERT_EQ(Records(QStringLiteral("MenuDetail.DBF")), 5);
    // A quantity of 0 is what clears the line. It leaves the table at the next save.
    MenuWindowTest_EditCell(dinner, 1, 1, QStringLiteral("0"));
    Press(w, "PBGUARDAR");
    // Makes the walk below pass over records marked as deleted, so it lists just the lines that
    // still count.
    xbase::DbServer::SetDeleted(true);
    xbase::DbServer t;
    ASSERT_TRUE(t.Open(program.File(QStringLiteral("MenuDetail.DBF")),
                       xbase::DbServer::Share::kShared, true).ok());
    QStringList keys;
    for (bool more = t.GoTop(); more && !t.Eof(); more = t.Skip()) {
        keys << MenuLineKey(qint64(t.FieldGet(u"NUMERO").number()),
                            int(t.FieldGet(u"COMIDA").number()), int(t.FieldGet(u"ORDEN").number()));
    }
    // The key with order 2 of meal 3 is gone and the last line still has order 3: the lines after
    // a removed one are not renumbered.
    EXPECT_EQ(keys, (QStringList{MenuLineKey(1, 1, 1), MenuLineKey(1, 2, 1), MenuLineKey(1, 3, 1),
                                 MenuLineKey(1, 3, 3)}));
}

TEST_F(MenuSavingTest, EndingTheProgramOverAnEditedMenuAsksCancelarKeepsItNoDropsIt) {
    PANTMENU* w = NewFixtureMenu();
    ASSERT_NE(w, nullptr);
    // A QPointer turns null when its window is destroyed, so it can be tested after the close,
    // when a plain pointer would dangle.
    QPointer<STANDARDSHELLWINDOW> main(program.shell());
    program.notifier().clear();
    program.notifier().ScriptAnswer(notify::Answer::kCancel);
    main->menu()->Choose(26702);  // "Archivo > Salida"
    DrainEvents();
    // Cancelling stops the whole exit: the main window survives, and the menu stays open, edited
    // and unsaved.
    ASSERT_FALSE(main.isNull());
    EXPECT_EQ(program.notifier().texts(), QStringList{SaveEditsQuestion()});
    EXPECT_EQ(program.notifier().entries()[0].caption, QStringLiteral(u"Menús"));
    EXPECT_TRUE(w->LFORMA);
    EXPECT_TRUE(w->LMODIFICADO);
    EXPECT_EQ(Records(TableFile(ProgramTable::kMenuMaster)), 0);

    program.notifier().ScriptAnswer(notify::Answer::kNo);
    main->close();  // the main window's close box
    DrainEvents();
    EXPECT_TRUE(main.isNull());
    // Answering No lets the program end and throws the edits away, so no menu record was written.
    EXPECT_EQ(Records(TableFile(ProgramTable::kMenuMaster)), 0);
}

TEST_F(MenuSavingTest, SiAtCierraTodasSavesTheMenuAndARefusedSaveKeepsIt) {
    PANTMENU* w = NewFixtureMenu();
    ASSERT_NE(w, nullptr);
    QPointer<PANTMENU> alive(w);
    const QString name = w->CMENU();
    // Blanking the name makes the save that follows the yes fail, and a failed save must keep the
    // window open so that the edits are not lost.
    w->SetCMENU(QString());
    program.notifier().clear();
    program.notifier().ScriptAnswer(notify::Answer::kYes);
    w->menu()->Choose(26660);  // "Ventana > Cierra Todas"
    DrainEvents();
    ASSERT_FALSE(alive.isNull());
    EXPECT_EQ(program.notifier().texts(),
              (QStringList{SaveEditsQuestion(), QStringLiteral(u"Debe indicar el nombre del menú")}));
    EXPECT_EQ(Records(TableFile(ProgramTable::kMenuMaster)), 0);

    // With the name back, the same command and answer save the menu and close the window: four
    // records, the total and three meals.
    w->SetCMENU(name);
    program.notifier().ScriptAnswer(notify::Answer::kYes);
    w->menu()->Choose(26660);
    DrainEvents();
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(Records(TableFile(ProgramTable::kMenuMaster)), 4);
}

}  // namespace
