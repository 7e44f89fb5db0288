/*
 * Tests the recipe window through its own controls: the list with its search field, the form with
 * its ingredient and step grids, and the ways between the two. LEDICION tells which view is up,
 * false for the list and true for the form, and the same buttons change their text and action with
 * it. Tests that need recipes call AddKitchen before OpenWindow. Messages are read from the
 * program's notifier, and an answer is scripted before the click that raises its question. Stored
 * results are checked by opening the tables separately.
 */
#include <gtest/gtest.h>

#include "grid_cell_typing.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "controls/calcsle.h"
#include "platform/grid/b_browser.h"
#include "platform/grid/combo_editor.h"
#include "platform/grid/grid_model.h"
#include "platform/rows/b_array_server.h"
#include "platform/rows/word_match.h"
#include "recipe_fixture.h"
#include "recipes/bmybrowser.h"
#include "recipes/reportesr.h"
#include "test_support.h"

namespace {

using recipe_fixture::RecipeWindowTest;

// The name is read as UTF-8 because control names such as "CATEGORÍA" carry accents. It must name
// a combo box, as the cast is not checked.
QString ComboText(PRECETAS* w, const char* name) {
    return qobject_cast<QComboBox*>(w->Control(QString::fromUtf8(name)))->currentText();
}

QString ButtonText(PRECETAS* w, const char* name) {
    return qobject_cast<QPushButton*>(w->Control(QString::fromLatin1(name)))->text();
}

// A control that does not exist counts as not shown. isVisible also depends on the parents, so the
// window itself has to be on screen.
bool Shown(PRECETAS* w, const char* name) {
    QWidget* c = w->Control(QString::fromUtf8(name));
    return c && c->isVisible();
}

// Replaces the text by key presses, because setting it from code would not send the signal
// QLineEdit keeps for the user's own edits. With an empty text the Backspace alone does the work.
void TypeSearch(PRECETAS* w, const QString& text) {
    auto* edit = qobject_cast<QLineEdit*>(w->Control(QStringLiteral("CBUSCAR")));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

TEST_F(RecipeWindowTest, CtrlROpensOneWindowInTheListView) {
    AddKitchen();
    PRECETAS* w = OpenWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(OpenWindow(), w);  // a second Ctrl+R shows the same window
    EXPECT_EQ(w->Caption(), QStringLiteral("Recetas"));
    EXPECT_FALSE(w->LEDICION());
    // The close box works: it does what "&Terminar" does.
    EXPECT_TRUE(w->IsSystemCommandEnabled(gui::SystemCommand::kClose));
    EXPECT_TRUE(w->IsSystemCommandEnabled(gui::SystemCommand::kMinimise));
    EXPECT_TRUE(Shown(w, "OBROWSER"));
    EXPECT_TRUE(Shown(w, "CBUSCAR"));
    EXPECT_FALSE(Shown(w, "CNOMBRE"));
    EXPECT_FALSE(Shown(w, "DBINGRED"));
    EXPECT_EQ(ButtonText(w, "PGUARDAREDITAR"), QStringLiteral("&Editar"));
    EXPECT_EQ(ButtonText(w, "PDESCARTAR"), QStringLiteral("&Borrar"));
    EXPECT_EQ(ButtonText(w, "PNUEVO"), QStringLiteral("Nue&va"));
    EXPECT_EQ(ButtonText(w, "PREPORTES"), QStringLiteral("Re&portes"));
    EXPECT_EQ(ButtonText(w, "PTERMINAR"), QStringLiteral("&Terminar"));
    // The cook can type a name at once, without clicking the search field first.
    EXPECT_EQ(QApplication::focusWidget(), w->Control(QStringLiteral("CBUSCAR")));

    BMYBROWSER* list = w->OBROWSER();
    ASSERT_EQ(list->ColumnCount(), 40);
    EXPECT_EQ(list->Freeze(), 1);
    EXPECT_EQ(list->Editable(), false);
    EXPECT_EQ(list->CaptionView().alignment, 3);
    EXPECT_EQ(list->CaptionHeight(), 57);
    struct Col { int column; int field; QString caption; };
    // A sample of columns with the field and heading each must show. Headings do not run level
    // with columns: at the sampled columns from 4 to 21 the index is the column plus 5, and from
    // 22 on it is plus 6, so column 12 takes heading 17 and column 22 takes 28. A column added or
    // removed shifts the pairs after it.
    const Col cols[] = {
        {1, 3, QStringLiteral("Receta")},
        {2, 71, QStringLiteral("Peso Neto\r\npor Porción")},
        {3, 23, GENCABEZADOS[2]},
        {4, 57, GENCABEZADOS[9]},
        {12, 68, GENCABEZADOS[17]},
        {13, 25, GENCABEZADOS[18]},
        {21, 33, GENCABEZADOS[26]},
        {22, 35, GENCABEZADOS[28]},
        {31, 45, GENCABEZADOS[37]},
        {32, 46, GENCABEZADOS[38]},
        {40, 56, GENCABEZADOS[46]},
    };
    for (const Col& c : cols) {
        EXPECT_EQ(list->GetOpenColumn(c.column)->FieldPos(), c.field) << c.column;
        EXPECT_EQ(list->GetOpenColumn(c.column)->Caption(), c.caption) << c.column;
    }
    EXPECT_EQ(list->GetOpenColumn(4)->Width(), 85);
    // Name order: "Arroz simple" first.
    EXPECT_EQ(list->CurrentRecNo(), m_arroz);
}

TEST_F(RecipeWindowTest, TypingInTheSearchMovesTheCurrentRecipe) {
    AddKitchen();
    PRECETAS* w = OpenWindow();
    ASSERT_NE(w, nullptr);
    TypeSearch(w, QStringLiteral("B"));
    EXPECT_EQ(w->OBROWSER()->CurrentRecNo(), m_budin);
    TypeSearch(w, QStringLiteral("Cal"));
    EXPECT_EQ(w->OBROWSER()->CurrentRecNo(), m_caldo);
    // An empty search goes back to the first recipe in name order.
    TypeSearch(w, QString());
    EXPECT_EQ(w->OBROWSER()->CurrentRecNo(), m_arroz);
    // A text that no name begins with leaves no current recipe, reported as record 0. The button
    // checks below depend on that state.
    TypeSearch(w, QStringLiteral("Zanahoria"));
    EXPECT_EQ(w->OBROWSER()->CurrentRecNo(), 0);
    // The list is never filtered.
    EXPECT_EQ(w->OBROWSER()->gridModel()->rowCount(), 3);
    // With no current recipe the list's buttons say why they do nothing.
    Click(w, "PGUARDAREDITAR");
    Click(w, "PDESCARTAR");
    Click(w, "PREPORTES");
    EXPECT_FALSE(w->LEDICION());
    // One message for each click, in the order of the clicks, and nothing besides.
    EXPECT_EQ(m_program.notifier().texts(),
              (QStringList{QStringLiteral(u"No hay ninguna receta seleccionada para editar.\n"
                                          u"Para empezar una, oprima \"Nueva\"."),
                           QStringLiteral(u"No hay ninguna receta seleccionada para borrar."),
                           QStringLiteral(u"No hay ninguna receta seleccionada para imprimir "
                                          u"sus reportes.")}));
    // A report dialog opened in spite of the message would show up here.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// AddKitchen is left out on purpose, so there is no row to act on.
TEST_F(RecipeWindowTest, OnAnEmptyListEditarBorrarAndReportesSayThereIsNoRecipe) {
    PRECETAS* w = OpenWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->OBROWSER()->gridModel()->rowCount(), 0);
    // The table's bytes are kept to prove that none of the buttons writes to it, not even
    // "&Borrar".
    const QByteArray master = testing_support::ReadFileBytes(File(QStringLiteral("TlRecetasMast.DBF")));
    for (const char* button : {"PGUARDAREDITAR", "PDESCARTAR", "PREPORTES"}) {
        // Cleared for each button, so entry 0 is the message of the one just clicked.
        m_program.notifier().clear();
        Click(w, button);
        ASSERT_EQ(m_program.notifier().entries().size(), 1u) << button;
        const auto& told = m_program.notifier().entries()[0];
        EXPECT_TRUE(told.text.startsWith(u"No hay ninguna receta seleccionada para")) << button;
        EXPECT_EQ(told.caption, QStringLiteral("Recetas"));
        EXPECT_EQ(told.icon, notify::Icon::kInformation);
        EXPECT_FALSE(w->LEDICION()) << button;
        // The report window would be a top-level widget, so all of them are searched.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            EXPECT_EQ(qobject_cast<REPORTESR*>(top), nullptr) << button;
        }
    }
    EXPECT_EQ(testing_support::ReadFileBytes(File(QStringLiteral("TlRecetasMast.DBF"))), master);
}

TEST_F(RecipeWindowTest, EditarFillsTheFormWithTheRecipeItsLinesAndSteps) {
    AddKitchen();
    PRECETAS* w = OpenWindow();
    ASSERT_NE(w, nullptr);
    TypeSearch(w, QStringLiteral("Bu"));
    Click(w, "PGUARDAREDITAR");
    ASSERT_TRUE(w->LEDICION());
    EXPECT_EQ(w->Caption().trimmed(), QStringLiteral("Budin"));
    EXPECT_EQ(w->CNOMBRE().trimmed(), QStringLiteral("Budin"));
    EXPECT_EQ(ComboText(w, "CATEGORÍA"), QStringLiteral("Postres"));
    EXPECT_EQ(w->CATEGORIA().toDouble(), 9);
    EXPECT_EQ(w->NPORCION().number(), 6);
    EXPECT_EQ(w->NTPREP(), 15);
    EXPECT_EQ(w->NTCOCC(), 45);
    EXPECT_EQ(w->COCINADO(), QStringLiteral("Cocinado"));
    // Two different numbers identify the recipe: 40002 is stored in its record and ties the lines
    // to it, while NREGISTRO is the position of that record in the table.
    EXPECT_EQ(w->NNUMRECETA, 40002);
    EXPECT_EQ(w->NREGISTRO, m_budin);
    EXPECT_TRUE(Shown(w, "DBINGRED"));
    EXPECT_FALSE(Shown(w, "OBROWSER"));
    EXPECT_EQ(ButtonText(w, "PGUARDAREDITAR"), QStringLiteral("&Guardar"));
    EXPECT_EQ(ButtonText(w, "PDESCARTAR"), QStringLiteral("&Descartar"));

    const RecipeRows rows = w->IngredientRows();
    // The recipe has four lines, and the grid is filled up with blank ones to 20 so the cook has
    // room to add more.
    ASSERT_EQ(rows.size(), 20u);
    // Quantities are compared as the cook reads them: a stored 1.5 appears as "1 1/2", while the
    // fourth one appears as a decimal with three places.
    const QString texts[] = {QStringLiteral("1 1/2"), QStringLiteral("1/3"), QStringLiteral("2 "),
                             QStringLiteral("1.200")};
    const QString names[] = {QStringLiteral("Harina de trigo"), QStringLiteral("Azúcar"),
                             QStringLiteral("Huevo"), QStringLiteral("Leche entera")};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(RecipeText(rows[size_t(i)], ing::kCantCar), texts[i]) << i;
        EXPECT_EQ(RecipeText(rows[size_t(i)], ing::kIngred).trimmed(), names[i]) << i;
    }
    EXPECT_EQ(RecipeNumber(rows[3], ing::kProceso), 2);
    // An ingredient key of 0 marks a blank line.
    EXPECT_EQ(RecipeNumber(rows[4], ing::kCveIng), 0);
    // What the grid shows for the first line.
    grid::GridModel* model = w->DBINGRED()->gridModel();
    // The model counts columns from 0, so index 1 is the quantity, which TypeCell addresses as
    // column 2.
    EXPECT_EQ(model->index(0, 1).data().toString().trimmed(), QStringLiteral("1 1/2"));
    EXPECT_EQ(w->DBINGRED()->GetOpenColumn(8)->Caption(), QStringLiteral("Peso Neto (g)"));

    const RecipeRows steps = w->StepRows();
    ASSERT_EQ(steps.size(), 20u);
    EXPECT_EQ(RecipeText(steps[0], paso::kDescrip), QStringLiteral("Mezclar la harina con la leche."));
    EXPECT_EQ(RecipeText(steps[1], paso::kDescrip), QStringLiteral("Hornear 45 minutos."));
    // Blank steps are numbered as well, so the twentieth row already carries process 20.
    EXPECT_EQ(RecipeNumber(steps[19], paso::kProceso), 20);
}

TEST_F(RecipeWindowTest, NuevaClearsTheFormWithoutAQuestionKeepingCategoryAndMinutes) {
    AddKitchen();
    PRECETAS* w = OpenWindow();
    ASSERT_NE(w, nullptr);
    TypeSearch(w, QStringLiteral("Bu"));
    Click(w, "PGUARDAREDITAR");
    // Sets the flag alone. The values in the form still equal those loaded, and the test expects
    // that to count as unchanged.
    w->LMODIFICADO = true;  // as after a cell edit
    Click(w, "PNUEVO");
    EXPECT_TRUE(m_program.notifier().entries().empty());
    EXPECT_TRUE(w->LEDICION());
    EXPECT_EQ(w->Caption(), QStringLiteral("Receta Nueva"));
    EXPECT_EQ(w->CNOMBRE(), QString());
    EXPECT_EQ(w->NPORCION().number(), 0);
    EXPECT_EQ(w->COCINADO(), QStringLiteral("Cocinado"));
    EXPECT_EQ(w->NNUMRECETA, 0);
    // The category and both times are still those of Budin, while its name, portions, number,
    // lines and steps are gone.
    EXPECT_EQ(ComboText(w, "CATEGORÍA"), QStringLiteral("Postres"));
    EXPECT_EQ(w->NTPREP(), 15);
    EXPECT_EQ(w->NTCOCC(), 45);
    for (const RecipeRow& row : w->IngredientRows()) EXPECT_EQ(RecipeNumber(row, ing::kCveIng), 0);
    for (const RecipeRow& row : w->StepRows()) EXPECT_EQ(RecipeText(row, paso::kDescrip), QString());
    // "&Descartar" loads the recipe at the list's current row again.
    Click(w, "PDESCARTAR");
    // "Nue&va" did not move the list, whose current row is still Budin.
    EXPECT_EQ(w->NNUMRECETA, 40002);
}

TEST_F(RecipeWindowTest, EveryStoredLineLoadsAndForeignValuesShowAsNumbers) {
    AddKitchen();
    const int64_t big = recipe_fixture::AddRecipe(40010, QStringLiteral("Gran lote"));
    // 25 lines are more than the 20 rows a short recipe is filled up to, so the grid has to grow
    // or the last five would be lost. The seventh gets -2, a quantity no cook would type, and is
    // found at index 6.
    for (int i = 1; i <= 25; ++i) {
        recipe_fixture::AddLine(40010, 1, i, 20002, i == 7 ? -2 : 100, QStringLiteral("ml"));
    }
    PRECETAS* w = OpenWindow();
    ASSERT_NE(w, nullptr);
    // Loads by record number directly, without going through the list.
    ASSERT_TRUE(w->INICIA(big));
    const RecipeRows rows = w->IngredientRows();
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(RecipeNumber(rows[24], ing::kOrden), 25);
    EXPECT_EQ(RecipeText(rows[6], ing::kCantCar), QStringLiteral("-2.000"));
    EXPECT_EQ(w->DBINGRED()->gridModel()->rowCount(), 25);
}

// Follows one line through a series of edits. TypeCell counts rows from 0 and columns from 1:
// column 1 is the ingredient, 2 the quantity and 3 the unit.
TEST_F(RecipeWindowTest, CellEditsComputeTheLinesNetGrams) {
    AddKitchen();
    PRECETAS* w = OpenWindow();
    ASSERT_NE(w, nullptr);
    Click(w, "PNUEVO");
    grid::bBrowser* g = w->DBINGRED();
    TypeCell(g, 0, 2, QStringLiteral("3"));  // quantity first
    RecipeRow row = w->IngredientRows()[0];
    EXPECT_EQ(RecipeNumber(row, ing::kCantidad), 3);
    EXPECT_EQ(RecipeNumber(row, ing::kPesoNeto), 0);  // no ingredient yet
    TypeCell(g, 0, 1, QStringLiteral("Huevo"));
    // The row is a copy, so it is read again after each edit.
    row = w->IngredientRows()[0];
    EXPECT_EQ(RecipeNumber(row, ing::kCveIng), 20003);
    // Choosing the ingredient also fills in the unit, which the cook had not typed.
    EXPECT_EQ(RecipeText(row, ing::kUnidad).trimmed(), QStringLiteral("pieza"));
    EXPECT_EQ(RecipeText(row, ing::kUnidadB).trimmed(), QStringLiteral("pieza"));
    EXPECT_DOUBLE_EQ(RecipeNumber(row, ing::kPesoNeto), 132);  // 3 x 50 x 0.88
    EXPECT_TRUE(w->LMODIFICADO);

    // A name that is no ingredient puts the previous one back.
    TypeCell(g, 0, 1, QStringLiteral("Huevos de avestruz"));
    row = w->IngredientRows()[0];
    // Name and key must go back together, or the line would show one ingredient and be computed
    // with another.
    EXPECT_EQ(RecipeText(row, ing::kIngred).trimmed(), QStringLiteral("Huevo"));
    EXPECT_EQ(RecipeNumber(row, ing::kCveIng), 20003);

    TypeCell(g, 0, 2, QStringLiteral("1 1/2"));
    row = w->IngredientRows()[0];
    EXPECT_EQ(RecipeText(row, ing::kCantCar).trimmed(), QStringLiteral("1 1/2"));
    // Half the earlier quantity gives half the weight: 1.5 x 50 x 0.88 = 66.
    EXPECT_DOUBLE_EQ(RecipeNumber(row, ing::kPesoNeto), 66);
    TypeCell(g, 0, 3, QStringLiteral("g"));
    // In grams the 50 g of a piece drop out, which leaves 1.5 x 0.88 = 1.32.
    EXPECT_DOUBLE_EQ(RecipeNumber(w->IngredientRows()[0], ing::kPesoNeto), 1.32);
    EXPECT_TRUE(m_program.notifier().entries().empty());
    // "1/0" is no quantity, in a new recipe as in a loaded one: it is refused in its cell and
    // the line keeps its quantity and net grams.
    TypeCell(g, 0, 2, QStringLiteral("1/0"));
    row = w->IngredientRows()[0];
    EXPECT_EQ(RecipeText(row, ing::kCantCar).trimmed(), QStringLiteral("1 1/2"));
    EXPECT_DOUBLE_EQ(RecipeNumber(row, ing::kCantidad), 1.5);
    EXPECT_DOUBLE_EQ(RecipeNumber(row, ing::kPesoNeto), 1.32);
    // No notice had been raised up to this edit, so the single entry belongs to the refused "1/0".
    ASSERT_EQ(m_program.notifier().entries().size(), 1u);
    EXPECT_TRUE(m_program.notifier().entries()[0].text.contains(QStringLiteral("1/0")));
}

TEST_F(RecipeWindowTest, TerminarInTheListEndsTheWindowAndEmptiesTheSlot) {
    PRECETAS* w = OpenWindow();
    ASSERT_NE(w, nullptr);
    Click(w, "PTERMINAR");
    // The slot in the main window is checked only after the events have run. It must be empty by
    // then, so that the next Ctrl+R makes a new window.
    DrainEvents();
    EXPECT_EQ(m_main->ORECETAS, nullptr);
    EXPECT_NE(OpenWindow(), nullptr);
}

// Leaves an untouched new recipe in three ways: by "&Terminar", by "&Descartar" and by the close
// box. None may ask or add a record.
TEST_F(RecipeWindowTest, ANewRecipeLeftUnchangedGoesWithoutAQuestionOrARecord) {
    PRECETAS* w = OpenWindow();  // a first day: no recipe yet
    ASSERT_NE(w, nullptr);
    Click(w, "PNUEVO");
    ASSERT_TRUE(w->LEDICION());
    Click(w, "PTERMINAR");
    EXPECT_FALSE(w->LEDICION());
    Click(w, "PNUEVO");
    Click(w, "PDESCARTAR");  // no recipe to go back to: the list
    EXPECT_FALSE(w->LEDICION());
    Click(w, "PNUEVO");
    // close() returns true only if the window accepts, so a question or a refusal would fail here.
    ASSERT_TRUE(w->frame()->close());  // the close box
    DrainEvents();
    EXPECT_EQ(m_main->ORECETAS, nullptr);
    EXPECT_TRUE(m_program.notifier().entries().empty());
    xbase::DbServer master(File(TableFile(ProgramTable::kTlRecetasMast)),
                           xbase::DbServer::Share::kShared, true);
    EXPECT_EQ(master.RecCount(), 0);
}

TEST_F(RecipeWindowTest, AnEditedRecipeAsksToSaveDiscardOrStay) {
    AddKitchen();
    const QString question = QStringLiteral("¿Desea guardar las Modificaciones? ");
    PRECETAS* w = OpenWindow();
    ASSERT_NE(w, nullptr);
    TypeSearch(w, QStringLiteral("Bu"));
    Click(w, "PGUARDAREDITAR");
    ASSERT_EQ(w->NNUMRECETA, 40002);
    // Stay: the form keeps the edit, by "&Terminar" and by the close box alike.
    w->SetNPORCION(8);
    // One answer is scripted for each question, so the close box below gets its own.
    m_program.notifier().ScriptAnswer(notify::Answer::kCancel);
    Click(w, "PTERMINAR");
    EXPECT_TRUE(w->LEDICION());
    m_program.notifier().ScriptAnswer(notify::Answer::kCancel);
    // "Cancelar" must reach the frame as a refused close, not just keep the form's contents.
    EXPECT_FALSE(w->frame()->close());
    DrainEvents();
    ASSERT_EQ(m_main->ORECETAS, w);
    EXPECT_EQ(w->NPORCION().number(), 8);
    // The notices have not been cleared since the start, so the count covers both attempts.
    ASSERT_EQ(m_program.notifier().entries().size(), 2u);
    for (const auto& e : m_program.notifier().entries()) {
        EXPECT_EQ(e.text, question);
        EXPECT_EQ(e.caption, QStringLiteral("Recetas"));
        EXPECT_EQ(e.buttons, notify::Buttons::kYesNoCancel);
    }
    // Discard: the list, and the stored recipe as it was.
    m_program.notifier().ScriptAnswer(notify::Answer::kNo);
    Click(w, "PTERMINAR");
    EXPECT_FALSE(w->LEDICION());
    {
        // The server lives in its own block, so the table is released before the window saves to
        // it below.
        xbase::DbServer master(File(TableFile(ProgramTable::kTlRecetasMast)),
                               xbase::DbServer::Share::kShared, true);
        ASSERT_TRUE(master.GoTo(m_budin));
        // Field 7 holds the portions, still the stored 6 after "No".
        EXPECT_EQ(master.FieldGet(7).number(), 6);
    }
    // Save: the edit reaches the table; an unchanged form then goes without a question.
    Click(w, "PGUARDAREDITAR");
    // Opening the recipe again brought back the stored 6, so the 8 has to be set once more to make
    // an edit.
    w->SetNPORCION(8);
    m_program.notifier().clear();
    m_program.notifier().ScriptAnswer(notify::Answer::kYes);
    Click(w, "PTERMINAR");
    EXPECT_EQ(m_program.notifier().texts(), QStringList{question});
    EXPECT_FALSE(w->LEDICION());
    {
        xbase::DbServer master(File(TableFile(ProgramTable::kTlRecetasMast)),
                               xbase::DbServer::Share::kShared, true);
        ASSERT_TRUE(master.GoTo(m_budin));
        EXPECT_EQ(master.FieldGet(7).number(), 8);
    }
    Click(w, "PGUARDAREDITAR");
    m_program.notifier().clear();
    // The save must also renew what the form is compared with: Budin opened again with 8 portions
    // counts as unchanged.
    ASSERT_TRUE(w->frame()->close());
    DrainEvents();
    EXPECT_EQ(m_main->ORECETAS, nullptr);
    EXPECT_TRUE(m_program.notifier().entries().empty());
}

TEST_F(RecipeWindowTest, TheIngredientCellOffersNamesAsTheCookTypes) {
    AddKitchen();
    PRECETAS* w = OpenWindow();
    ASSERT_NE(w, nullptr);
    Click(w, "PNUEVO");
    grid::bBrowser* g = w->DBINGRED();
    g->setFocus();
    g->setCurrentIndex(g->gridModel()->index(0, 0));
    // Any word of the name, accents and case aside; the typed text replaces the cell's.
    for (QChar c : QStringLiteral("AZUC")) {
        // Each key goes to whatever has the focus at that moment. The first one opens the cell's
        // editor, and the following ones must land in it and not in the grid.
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    auto* combo = qobject_cast<grid::ComboEditor*>(g->EditControl());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), QStringLiteral("AZUC"));
    QStringList offered;
    for (const QString& name : combo->Offered()) offered << name.trimmed();
    // Fatal, because the first offer is read next.
    ASSERT_FALSE(offered.isEmpty());
    EXPECT_EQ(offered.first(), QStringLiteral("Azúcar"));  // the names it begins first
    for (const QString& name : offered) {
        // Names are folded before comparing, so "Azúcar" matches the typed "AZUC" without regard
        // to the accent or the capitals.
        EXPECT_TRUE(grid::FoldForMatch(name).contains(QStringLiteral("azuc")))
            << name.toStdString();
    }
    // The list is as wide as its longest name.
    const QFontMetrics fm(combo->WordCompleter()->popup()->font());
    EXPECT_GE(combo->WordCompleter()->popup()->width(),
              fm.horizontalAdvance(QStringLiteral("Azúcar")));
    // Picking the offered name puts it in the cell, with its ingredient.
    combo->WordCompleter()->popup()->setCurrentIndex(
        combo->WordCompleter()->completionModel()->index(0, 0));
    // The first Return picks the name in the popup, and the second one ends the edit and stores it
    // in the line.
    QTest::keyClick(combo->WordCompleter()->popup(), Qt::Key_Return);
    QTest::keyClick(combo, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(g->IsEditing());
    EXPECT_EQ(RecipeText(w->IngredientRows()[0], ing::kIngred).trimmed(), QStringLiteral("Azúcar"));
    // The key must be set along with the text, as a line with key 0 counts as having no
    // ingredient.
    EXPECT_NE(RecipeNumber(w->IngredientRows()[0], ing::kCveIng), 0);
    // The whole list is in Spanish order: "Azúcar" among the a's, before "Harina".
    QTest::keyClick(g, Qt::Key_F2);
    // The earlier edit has ended, so the editor is fetched again instead of using the old pointer.
    combo = qobject_cast<grid::ComboEditor*>(g->EditControl());
    ASSERT_NE(combo, nullptr);
    QStringList all;
    for (int i = 0; i < combo->count(); ++i) all << combo->itemText(i).trimmed();
    EXPECT_LT(all.indexOf(QStringLiteral("Azúcar")),
              all.indexOf(QStringLiteral("Harina de trigo")));
    // Drops the edit, so no editor is left open when the window is taken down.
    QTest::keyClick(combo, Qt::Key_Escape);
}

TEST_F(RecipeWindowTest, ATableThatDoesNotOpenIsNamedAndTheWindowStaysClosed) {
    // The table is removed before the window is asked for, since the window opens its tables as it
    // starts.
    ASSERT_TRUE(QFile::remove(File(QStringLiteral("TlRecetasProc.DBF"))));
    EXPECT_EQ(OpenWindow(), nullptr);
    EXPECT_EQ(m_main->ORECETAS, nullptr);
    // A single notice names the table at fault, with no further ones from the steps after it.
    ASSERT_EQ(m_program.notifier().entries().size(), 1u);
    EXPECT_TRUE(m_program.notifier().texts().first().contains(QStringLiteral("TlRecetasProc")));
}

}  // namespace
