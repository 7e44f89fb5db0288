/*
 * Tests the window that edits the recipe categories, over a small table built before the program
 * starts. While the window is open it holds the table exclusively: the program's shared server
 * GDBCATEGORIAS is null and the pick lists live on what GCATEGORIAS already contains. Closing the
 * window brings the shared server back and rebuilds the list, so the tests click "CERRAR" and
 * drain the events before they look for edits in Categories().
 */
#include <QPushButton>

#include "catalogue_fixture.h"
#include "data/lookup_lists.h"
#include "recipes/pcategorias.h"
#include "recipes/precetas.h"

namespace {

using xbase::DbServer;
using xbase::Value;

constexpr int kCategoriesItem = 26691;  // "Define Categorías de Recetas"

// A data folder whose "RecCateg.DBF" has records 1 to 5, record 3 deleted.
class PCategoriasTest : public CatalogueWindowTest {
protected:
    // The table must exist before StartProgram, since the tests expect the categories to be loaded
    // before any window is opened.
    void SetUp() override {
        const QString file = program().File(QStringLiteral("RecCateg.DBF"));
        ASSERT_TRUE(DbServer::Create(file, {{QStringLiteral("RCCATNUM"), 'N', 3, 0},
                                            {QStringLiteral("RCCATDESC"), 'C', 30, 0},
                                            {QStringLiteral("RCCATCLAVE"), 'C', 2, 0}})
                        .ok());
        {
            // The exclusive server lives only in this block and is closed before the program needs
            // the table.
            DbServer t(file, DbServer::Share::kExclusive);
            const QStringList names{QStringLiteral("Sopas"), QStringLiteral("Cremas"),
                                    QStringLiteral("Caldos"), QStringLiteral("Entradas"),
                                    QStringLiteral("Postres")};
            for (int i = 1; i <= 5; ++i) {
                ASSERT_TRUE(t.Append().ok());
                ASSERT_TRUE(t.FieldPut(1, i).ok());
                ASSERT_TRUE(t.FieldPut(2, names[i - 1]).ok());
                // The key is the number right-aligned in two places, so 1 is stored as " 1".
                ASSERT_TRUE(t.FieldPut(3, QStringLiteral("%1").arg(i, 2)).ok());
            }
            // With "Caldos" deleted, record numbers and rows no longer agree: "Entradas" is record
            // 4 but the third row.
            ASSERT_TRUE(t.GoTo(3));
            ASSERT_TRUE(t.Delete().ok());
            ASSERT_TRUE(t.Close().ok());
        }
        StartProgram();
    }

    // Looks for the window among the main window's children after the menu choice. Null means that
    // it did not open, which one test expects.
    PCATEGORIAS* Open() {
        m_main->menu()->Choose(kCategoriesItem);
        for (gui::Window* w : m_main->Children()) {
            if (auto* c = dynamic_cast<PCATEGORIAS*>(w)) return c;
        }
        return nullptr;
    }
    static void Click(gui::Window* w, const char* button) {
        QTest::mouseClick(qobject_cast<QPushButton*>(w->Control(QString::fromLatin1(button))),
                          Qt::LeftButton);
    }
    // Gives each entry as number and name, such as "4 Entradas", trimmed because descriptions can
    // carry the padding of their field.
    static QStringList Categories() {
        QStringList rows;
        for (const CategoryRow& r : GCATEGORIAS) {
            rows << QStringLiteral("%1 %2").arg(r.number).arg(r.description.trimmed());
        }
        return rows;
    }
};

TEST_F(PCategoriasTest, OpensOnTheTableAloneAndKeepsTheListMeanwhile) {
    const QStringList before{"1 Sopas", "2 Cremas", "4 Entradas", "5 Postres"};
    EXPECT_EQ(Categories(), before);
    PCATEGORIAS* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Caption(), QStringLiteral(u"Categorías de Recetas"));
    // With the close command disabled, the tests leave by "CERRAR".
    EXPECT_FALSE(w->IsSystemCommandEnabled(gui::SystemCommand::kClose));
    EXPECT_EQ(GDBCATEGORIAS, nullptr);
    grid::bBrowser* g = w->BRCATEGORIAS();
    ASSERT_EQ(g->ColumnCount(), 1);
    EXPECT_EQ(g->GetOpenColumn(1)->Caption(), QStringLiteral(u"Categoría"));
    EXPECT_EQ(g->GetOpenColumn(1)->Width(), 294);
    EXPECT_EQ(Shown(g), (QStringList{"Sopas", "Cremas", "Entradas", "Postres"}));
    // Nobody else can open it now; the pick lists keep their categories.
    DbServer other;
    EXPECT_FALSE(other.Open(program().File(QStringLiteral("RecCateg.DBF"))).ok());
    // A refill while the table is held must keep the old categories instead of emptying the pick
    // lists.
    FILLINGREDS();
    EXPECT_EQ(Categories(), before);
    Click(w, "CERRAR");
    DrainEvents();
    ASSERT_NE(GDBCATEGORIAS, nullptr);
    EXPECT_TRUE(GDBCATEGORIAS->Used());
    EXPECT_TRUE(GDBCATEGORIAS->Shared());
}

TEST_F(PCategoriasTest, NuevoBorrarAndTerminarRebuildTheCategories) {
    PCATEGORIAS* w = Open();
    ASSERT_NE(w, nullptr);
    grid::bBrowser* g = w->BRCATEGORIAS();
    Click(w, "NUEVO");
    // The deleted record still takes up its place, so the sixth record is added and number 3 is
    // not given out again.
    EXPECT_EQ(w->Server()->RecNo(), 6);
    EXPECT_EQ(w->Server()->FieldGet(1), Value(6.0));
    EXPECT_EQ(w->Server()->FieldGet(3), Value(QStringLiteral(" 6")));
    EXPECT_EQ(Shown(g), (QStringList{"Sopas", "Cremas", "Entradas", "Postres", ""}));
    EXPECT_EQ(g->CurrentRecNo(), 6);
    // Rows count from 0, so the new category is the fifth one shown.
    EXPECT_EQ(g->currentIndex().row(), 4);
    EditCell(g, 4, 1, QStringLiteral("Bebidas"));
    EditCell(g, 0, 1, QStringLiteral("Sopas frías"));

    // "&Borrar" on the second row: gone at once, no question.
    g->setCurrentIndex(g->model()->index(1, 0));
    notifier().clear();
    Click(w, "BORRAR");
    EXPECT_TRUE(notifier().entries().empty());
    EXPECT_EQ(Shown(g), (QStringList{QStringLiteral(u"Sopas frías"), "Entradas", "Postres", "Bebidas"}));

    Click(w, "CERRAR");
    DrainEvents();
    // Removing number 2 does not renumber the others, so a number held elsewhere keeps its
    // meaning.
    EXPECT_EQ(Categories(), (QStringList{QStringLiteral(u"1 Sopas frías"), "4 Entradas",
                                         "5 Postres", "6 Bebidas"}));
    // The lookup returns the name padded to the 30 characters of its field.
    EXPECT_EQ(GETCATEGORIA(6), QStringLiteral("Bebidas").leftJustified(30));

    // The recipe window's category combo box offers the categories as they are now.
    m_main->PRECETAS();
    auto* recipes = dynamic_cast<PRECETAS*>(Slot(m_main->ORECETAS));
    ASSERT_NE(recipes, nullptr);
    // A new recipe brings up the form, where the category combo box is.
    recipes->Send(QStringLiteral("PNUEVO"));
    auto* combo = qobject_cast<QComboBox*>(recipes->Control(QStringLiteral(u"CATEGORÍA")));
    ASSERT_NE(combo, nullptr);
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i).trimmed();
    EXPECT_TRUE(items.contains(QStringLiteral("Bebidas")));
    EXPECT_TRUE(items.contains(QStringLiteral(u"Sopas frías")));
    EXPECT_FALSE(items.contains(QStringLiteral("Cremas")));
}

TEST_F(PCategoriasTest, BorrarOnAnEmptyListSaysThereIsNoCategory) {
    PCATEGORIAS* w = Open();
    ASSERT_NE(w, nullptr);
    grid::bBrowser* g = w->BRCATEGORIAS();
    // Four categories are visible at the start. The next one moves up after each deletion, so row
    // 0 is selected anew every time.
    for (int i = 0; i < 4; ++i) {
        g->setCurrentIndex(g->model()->index(0, 0));
        Click(w, "BORRAR");
    }
    ASSERT_EQ(g->model()->rowCount(), 0);
    notifier().clear();
    Click(w, "BORRAR");
    EXPECT_EQ(notifier().texts(),
              QStringList{QStringLiteral(u"No hay ninguna categoría seleccionada para borrar.")});
    EXPECT_EQ(notifier().entries()[0].caption, QStringLiteral(u"Categorías de Recetas"));
    Click(w, "CERRAR");
    DrainEvents();
}

TEST_F(PCategoriasTest, ATableHeldElsewhereIsToldAndTheWindowDoesNotOpen) {
    // Even a shared hold by another process is enough to refuse the exclusive use this window
    // needs.
    HoldInAnotherProcess(program().File(QStringLiteral("RecCateg.DBF")),
                         QStringLiteral("shared"));
    notifier().clear();
    EXPECT_EQ(Open(), nullptr);
    ASSERT_EQ(notifier().entries().size(), 1u);
    EXPECT_EQ(notifier().entries()[0].text,
              QStringLiteral(u"La tabla RecCateg.DBF está en uso; intente más tarde"));
    // After the refusal the program must be back on its shared server, able to refill all four
    // categories.
    ASSERT_NE(GDBCATEGORIAS, nullptr);
    EXPECT_TRUE(GDBCATEGORIAS->Used());
    FILLINGREDS();
    EXPECT_EQ(GCATEGORIAS.size(), 4);
    ReleaseOtherProcess();
    // The refusal leaves nothing behind: once the other process lets go, the same menu item opens
    // the window.
    PCATEGORIAS* w = Open();
    ASSERT_NE(w, nullptr);
    w->CERRAR();
    DrainEvents();
}

}  // namespace
