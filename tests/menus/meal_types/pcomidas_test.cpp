/*
 * Drives the meal types window inside a started program: it is opened from the main menu, worked
 * by clicking its buttons, and judged by the records left in the table. Stored() is read after
 * CERRAR or after the program's end, by which time deleted records must be gone and the numbers
 * must run from 1 without gaps. A test that needs other meals than the starting one writes them
 * before opening the window.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "menus/meal_types/meal_types.h"
#include "menus/meal_types/pcomidas.h"
#include "menus/menu_fixture.h"
#include "platform/grid/b_browser.h"
#include "platform/gui/menu.h"
#include "shell/standard_shell_window.h"
#include "started_program.h"

namespace {

struct Meal {
    QString name;
    double diners;
    double number;
    bool operator==(const Meal&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Meal's namespace;
// failures then show the fields instead of raw bytes.
void PrintTo(const Meal& m, std::ostream* os) {
    *os << "{" << m.name.toStdString() << ", " << m.diners << ", " << m.number << "}";
}

class PComidasTest : public ::testing::Test {
protected:
    void SetUp() override { program.Start(); }

    // Picks "Define Comidas" in the main menu; the window it made, or nullptr.
    PCOMIDAS* Open() {
        // With the earlier children remembered, a window that was already open is not mistaken for
        // a new one.
        const auto before = program.shell()->Children();
        program.shell()->menu()->Choose(26690);
        DrainEvents();
        for (gui::Window* w : program.shell()->Children()) {
            if (auto* p = dynamic_cast<PCOMIDAS*>(w); p && !before.contains(w)) return p;
        }
        return nullptr;
    }

    void Press(PCOMIDAS* w, const char* button) {
        QTest::mouseClick(qobject_cast<QPushButton*>(w->Control(QLatin1String(button))),
                          Qt::LeftButton);
        DrainEvents();
    }

    // The records of the table as another program reads them, deleted ones included.
    std::vector<Meal> Stored() {
        xbase::DbServer t;
        EXPECT_TRUE(t.Open(program.File(TableFile(ProgramTable::kComidas)),
                           xbase::DbServer::Share::kShared, true)
                        .ok());
        (void)t.SetOrder(0);
        std::vector<Meal> meals;
        // Record numbers start at 1 and LastRec() is itself a record; an empty table skips the
        // loop and gives an empty list.
        for (int64_t r = 1; r <= t.LastRec(); ++r) {
            t.GoTo(r);
            meals.push_back({t.FieldGet(1).string().trimmed(), t.FieldGet(2).number(),
                             t.FieldGet(3).number()});
        }
        return meals;
    }

    StartedProgram program;
};

TEST_F(PComidasTest, ANewMealTypeGetsHundredDinersAndItsPosition) {
    PCOMIDAS* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Caption(), QStringLiteral(u"Descripción de Comidas"));
    EXPECT_FALSE(w->IsSystemCommandEnabled(gui::SystemCommand::kClose));
    EXPECT_EQ(w->BRCOMIDAS()->GetOpenColumn(1)->Caption(), QStringLiteral("Comida"));
    Press(w, "NUEVO");
    // The starting table holds one meal, so the appended one is record 2.
    EXPECT_EQ(w->BRCOMIDAS()->CurrentRecNo(), 2);
    // CERRAR destroys the window, so w may not be used afterwards; the QPointer turns null and can
    // be checked.
    QPointer<PCOMIDAS> guard(w);
    Press(w, "CERRAR");
    EXPECT_TRUE(guard.isNull());
    // The new meal has no name yet; its trimmed blanks compare equal to a null QString.
    EXPECT_EQ(Stored(), (std::vector<Meal>{{QStringLiteral("Comida"), 100, 1}, {QString(), 100, 2}}));
}

TEST_F(PComidasTest, DeletingTheSecondOfFourPacksAndRenumbers) {
    // Rewriting opens the table exclusively, so it has to come before the window opens it.
    menu_fixture::WriteMeals({QStringLiteral("Desayuno"), QStringLiteral("Comida"),
                              QStringLiteral("Merienda"), QStringLiteral("Cena")});
    PCOMIDAS* w = Open();
    ASSERT_NE(w, nullptr);
    grid::bBrowser* grid = w->BRCOMIDAS();
    grid->setCurrentIndex(grid->model()->index(1, 0));
    ASSERT_EQ(grid->CurrentRecNo(), 2);
    Press(w, "BORRAR");
    EXPECT_EQ(grid->model()->rowCount(), 3);
    Press(w, "CERRAR");
    // "Merienda" moves from 3 to 2 and "Cena" from 4 to 3. A record merely marked as deleted would
    // show up here as a fourth entry.
    EXPECT_EQ(Stored(), (std::vector<Meal>{{QStringLiteral("Desayuno"), 100, 1},
                                           {QStringLiteral("Merienda"), 100, 2},
                                           {QStringLiteral("Cena"), 100, 3}}));
}

TEST_F(PComidasTest, TheEndOfTheProgramFinishesTheTableToo) {
    menu_fixture::WriteMeals({QStringLiteral("Desayuno"), QStringLiteral("Comida")});
    PCOMIDAS* w = Open();
    ASSERT_NE(w, nullptr);
    w->BRCOMIDAS()->setCurrentIndex(w->BRCOMIDAS()->model()->index(0, 0));
    Press(w, "BORRAR");
    Press(w, "NUEVO");
    // Ends with the window still open: "Desayuno" must be packed away and "Comida" renumbered from
    // 2 to 1 without CERRAR.
    program.End();
    EXPECT_EQ(Stored(), (std::vector<Meal>{{QStringLiteral("Comida"), 100, 1}, {QString(), 100, 2}}));
}

TEST_F(PComidasTest, BorrarOnAnEmptyListSaysThereIsNoMealType) {
    PCOMIDAS* w = Open();
    ASSERT_NE(w, nullptr);
    grid::bBrowser* grid = w->BRCOMIDAS();
    grid->setCurrentIndex(grid->model()->index(0, 0));
    Press(w, "BORRAR");
    ASSERT_EQ(grid->model()->rowCount(), 0);
    // Drops whatever the first deletion told, so the comparison sees only the press on the empty
    // list.
    program.notifier().clear();
    Press(w, "BORRAR");
    EXPECT_EQ(program.notifier().texts(),
              QStringList{QStringLiteral("No hay ninguna comida seleccionada para borrar.")});
    Press(w, "CERRAR");
    EXPECT_TRUE(Stored().empty());
}

TEST_F(PComidasTest, ASecondWindowFindsTheTableInUseAndDoesNotOpen) {
    PCOMIDAS* first = Open();
    ASSERT_NE(first, nullptr);
    program.notifier().clear();
    // The first window stays open and holds the table; nullptr means no second one appeared.
    EXPECT_EQ(Open(), nullptr);
    ASSERT_EQ(program.notifier().entries().size(), 1u);
    EXPECT_TRUE(program.notifier().texts()[0].contains(QStringLiteral("La tabla TlComidas.DBF")));
    EXPECT_TRUE(program.notifier().texts()[0].contains(QStringLiteral("en uso")));
}

}  // namespace
