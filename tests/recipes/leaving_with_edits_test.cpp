// Every way out of the recipe window, and of the program, over an edited recipe asks the
// question of "&Terminar" once: "Sí" saves, "No" drops, "Cancelar" keeps the program and the
// edits, and a "Sí" whose save is refused keeps them too. The lines are read back from disk.
#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

#include "grid_cell_typing.h"
#include "platform/gui/menu.h"
#include "platform/notify/notifier.h"
#include "recipe_fixture.h"
#include "recipes/bmybrowser.h"
#include "shell/unsaved_edits.h"

namespace {

using notify::Answer;
using recipe_fixture::RecipeWindowTest;

// How the cook leaves.
enum class Way { kSalida, kAltF4, kWindowManagerClose, kCierraTodas, kTerminar, kNueva, kDescartar };

// Used as the trace label in the loop over several ways, so a failure there tells which way it
// came from. The empty string after the switch is reached only by a value outside the enumeration.
const char* NameOf(Way w) {
    switch (w) {
        case Way::kSalida: return "Archivo > Salida";
        case Way::kAltF4: return "Alt+F4";
        case Way::kWindowManagerClose: return "close box of the main window";
        case Way::kCierraTodas: return "Ventana > Cierra Todas";
        case Way::kTerminar: return "Terminar";
        case Way::kNueva: return "Nueva";
        case Way::kDescartar: return "Descartar";
    }
    return "";
}

// The stored quantity of Budin's first line (process 1, order 1: flour, 1.5 cups).
double StoredFlour(const QString& folder) {
    // The table is opened afresh on each call, so the result is what has reached the disk and not
    // what the form holds in memory.
    xbase::DbServer t;
    EXPECT_TRUE(t.Open(folder + QStringLiteral("/TlRecetasIng.DBF"), xbase::DbServer::Share::kShared,
                       true)
                    .ok());
    // Stays -1 when no record matches, which equals neither 1.5 nor 3, so a lost line fails the
    // comparison.
    double quantity = -1;
    for (int64_t r = 1; r <= t.LastRec(); ++r) {
        t.GoTo(r);
        // Fields 1, 2 and 3 are the recipe number, the process and the order within it. A deleted
        // record with the same key is passed over.
        if (!t.Deleted() && t.FieldGet(1).number() == 40002 && t.FieldGet(2).number() == 1 &&
            t.FieldGet(3).number() == 1) {
            quantity = t.FieldGet(5).number();
        }
    }
    (void)t.Close();
    return quantity;
}

// Each test starts with Budin in the form and its first quantity changed from 1.5 to 3 but not
// saved. On disk 3 therefore means saved, and 1.5 means dropped or still pending.
class LeavingWithEditsTest : public RecipeWindowTest {
protected:
    // The base class goes first because the program and main window used below come from it. A
    // failed ASSERT here keeps the test body from running on a half-built state.
    void SetUp() override {
        RecipeWindowTest::SetUp();
        AddKitchen();
        m_w = OpenWindow();
        ASSERT_NE(m_w, nullptr);
        // "Budin" opened as a cook opens it: found by name in the list, then "&Editar".
        QTest::keyClicks(m_w->Control(QStringLiteral("CBUSCAR")), QStringLiteral("Budin"));
        Click(m_w, "PGUARDAREDITAR");
        ASSERT_TRUE(m_w->LEDICION());
        TypeCell(m_w->DBINGRED(), 0, 2, QStringLiteral("3"));
        ASSERT_TRUE(m_w->FormChanged());
        // Notices raised while the edit was being set up are dropped, so the tests can compare the
        // whole list with what leaving alone produced.
        m_program.notifier().clear();
    }

    // Takes one way out by the same menu item, key or button the cook would use. The events are
    // drained before returning, as the callers check right afterwards which windows are gone.
    void Leave(Way way) {
        switch (way) {
            case Way::kSalida:
                m_w->menu()->Choose(26656);  // the recipe window's own "&Salida"
                break;
            case Way::kAltF4:
                QTest::keyClick(m_main, Qt::Key_F4, Qt::AltModifier);
                break;
            case Way::kWindowManagerClose:
                m_main->close();
                break;
            case Way::kCierraTodas:
                m_w->menu()->Choose(26660);
                break;
            case Way::kTerminar: Click(m_w, "PTERMINAR"); break;
            case Way::kNueva: Click(m_w, "PNUEVO"); break;
            case Way::kDescartar: Click(m_w, "PDESCARTAR"); break;
        }
        DrainEvents();
    }

    // True for the three ways that close the main window. The other four act on the recipe window
    // and leave the program running.
    bool ProgramEnds(Way way) const {
        return way == Way::kSalida || way == Way::kAltF4 || way == Way::kWindowManagerClose;
    }

    // A plain pointer that does not notice the window's end. Tests that may close the window watch
    // it through a QPointer and read that one afterwards.
    PRECETAS* m_w = nullptr;
};

class EveryWayOut : public LeavingWithEditsTest,
                    public ::testing::WithParamInterface<std::tuple<Way, Answer>> {};

TEST_P(EveryWayOut, AsksOnceAndTheAnswerDoesWhatItSays) {
    const auto [way, answer] = GetParam();
    // Both guards are taken before leaving, since afterwards m_main and m_w may point to windows
    // already destroyed.
    QPointer<STANDARDSHELLWINDOW> mainAlive(m_main);
    QPointer<PRECETAS> alive(m_w);
    // The question is raised inside Leave, so its answer has to be waiting beforehand.
    m_program.notifier().ScriptAnswer(answer);
    Leave(way);

    // Comparing the whole list proves both that the question came and that it came once, with no
    // other notice. It is an ASSERT because entry 0 is read next.
    ASSERT_EQ(m_program.notifier().texts(), QStringList{SaveEditsQuestion()});
    EXPECT_EQ(m_program.notifier().entries()[0].caption, QStringLiteral("Recetas"));
    EXPECT_EQ(m_program.notifier().entries()[0].buttons, notify::Buttons::kYesNoCancel);
    EXPECT_EQ(StoredFlour(m_program.folder()), answer == Answer::kYes ? 3 : 1.5);
    if (answer == Answer::kCancel) {
        // The program, the window and the edit stay.
        ASSERT_FALSE(mainAlive.isNull());
        ASSERT_FALSE(alive.isNull());
        EXPECT_TRUE(alive->LEDICION());
        // The ing:: constants count fields from 1 while the row counts from 0, hence the minus 1.
        EXPECT_EQ(alive->IngredientRows()[0][ing::kCantidad - 1].number(), 3);
        return;
    }
    if (ProgramEnds(way)) {
        EXPECT_TRUE(mainAlive.isNull());
    } else if (way == Way::kCierraTodas) {
        EXPECT_FALSE(mainAlive.isNull());
        EXPECT_TRUE(alive.isNull());
        // The main window's own reference must be emptied too.
        EXPECT_TRUE(m_main->ORECETAS.isNull());
    } else {
        ASSERT_FALSE(alive.isNull());
        // "&Nueva" shows a blank recipe, "&Descartar" the list's current one as stored,
        // "&Terminar" the list.
        EXPECT_EQ(alive->LEDICION(), way != Way::kTerminar);
        const double shown = alive->IngredientRows()[0][ing::kCantidad - 1].number();
        if (way == Way::kNueva) {
            EXPECT_EQ(shown, 0);
        }
        // After "Sí" the disk holds 3 and after "No" 1.5, so the form is compared with the table
        // and not with a fixed number.
        if (way == Way::kDescartar) {
            EXPECT_EQ(shown, StoredFlour(m_program.folder()));
        }
    }
}

// Builds names such as "AltF4_No", without spaces or accents because GoogleTest accepts only
// letters, digits and underscores. Both arrays are indexed by enumerator value, so a change in the
// order of Way needs the same change in kWays.
std::string CaseName(const ::testing::TestParamInfo<std::tuple<Way, Answer>>& param) {
    static const char* const kWays[] = {"Salida",   "AltF4", "MainCloseBox", "CierraTodas",
                                        "Terminar", "Nueva", "Descartar"};
    static const char* const kAnswers[] = {"", "Si", "No", "Cancelar"};
    return std::string(kWays[int(std::get<0>(param.param))]) + "_" +
           kAnswers[int(std::get<1>(param.param))];
}

// Seven ways by three answers give 21 cases.
INSTANTIATE_TEST_SUITE_P(
    RecipeWindow, EveryWayOut,
    ::testing::Combine(::testing::Values(Way::kSalida, Way::kAltF4, Way::kWindowManagerClose,
                                         Way::kCierraTodas, Way::kTerminar, Way::kNueva,
                                         Way::kDescartar),
                       ::testing::Values(Answer::kYes, Answer::kNo, Answer::kCancel)),
    CaseName);

TEST_F(LeavingWithEditsTest, ASiWhoseSaveIsRefusedKeepsTheProgramAndTheEdits) {
    // No portions: the save refuses with its message.
    m_w->SetNPORCION(0);
    QPointer<STANDARDSHELLWINDOW> mainAlive(m_main);
    // All rounds run over the same window, so each refused save must leave the form ready for the
    // next one.
    for (Way way : {Way::kSalida, Way::kWindowManagerClose, Way::kCierraTodas, Way::kNueva}) {
        SCOPED_TRACE(NameOf(way));
        m_program.notifier().clear();
        m_program.notifier().ScriptAnswer(Answer::kYes);
        Leave(way);
        EXPECT_EQ(m_program.notifier().texts(),
                  (QStringList{SaveEditsQuestion(),
                               QStringLiteral("El número de Porciones debe ser mayor a 0")}));
        // Fatal, because the next round would use the main window again.
        ASSERT_FALSE(mainAlive.isNull());
        ASSERT_NE(m_main->ORECETAS, nullptr);
        EXPECT_TRUE(m_w->LEDICION());
        EXPECT_EQ(m_w->IngredientRows()[0][ing::kCantidad - 1].number(), 3);
        // The refusal must come before any ingredient line is written.
        EXPECT_EQ(StoredFlour(m_program.folder()), 1.5);
    }
}

TEST_F(LeavingWithEditsTest, AnUnchangedFormAndTheListViewLeaveWithoutAQuestion) {
    m_program.notifier().ScriptAnswer(Answer::kNo);
    Click(m_w, "PTERMINAR");  // the edit dropped: the list view
    ASSERT_FALSE(m_w->LEDICION());
    Click(m_w, "PGUARDAREDITAR");  // "Budin" again, unchanged
    ASSERT_TRUE(m_w->LEDICION());
    m_program.notifier().clear();
    // Three departures follow with no answer scripted: from Budin as loaded, from an untouched
    // blank recipe, and from the list by closing the program.
    Click(m_w, "PNUEVO");
    Click(m_w, "PTERMINAR");
    QPointer<STANDARDSHELLWINDOW> mainAlive(m_main);
    m_main->close();
    DrainEvents();
    EXPECT_TRUE(mainAlive.isNull());
    EXPECT_TRUE(m_program.notifier().entries().empty());
}

}  // namespace
