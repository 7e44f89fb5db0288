// The weekly programme window, driven through the main window's command, its buttons and its
// day grid, with what lands in the tables read back from disk.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QPointer>
#include <QTest>

#include "data/schema.h"
#include "data/table_rows.h"
#include "menus/menu_fixture.h"
#include "menus/menu_window_fixture.h"
#include "menus/week/core/week_store.h"
#include "menus/week/semanal.h"
#include "platform/grid/b_browser.h"
#include "platform/gui/menu.h"
#include "platform/notify/notifier.h"
#include "platform/rows/b_array_server.h"
#include "shell/standard_shell_window.h"
#include "shell/unsaved_edits.h"
#include "started_program.h"

namespace {

// One stored day of a week as the tests read it back. `menu` is 0 and `name` empty on a day
// without a menu.
struct DayRecord {
    int week;
    int day;
    int menu;
    QString name;
};

// Reads the days of all weeks through the index, so that with a single week stored element 0 is
// day 1 and element 6 is day 7. Names lose their padding. It opens the table anew on each call and
// so sees what was written, not what the window holds.
std::vector<DayRecord> DayRecords() {
    std::vector<DayRecord> days;
    xbase::DbServer t;
    EXPECT_TRUE(t.Open(QStringLiteral("TlSAMSemana.dbf"), xbase::DbServer::Share::kShared, true)
                    .ok());
    EXPECT_TRUE(t.SetOrder(QStringLiteral("NUMERO")).ok());
    for (bool more = t.GoTop(); more && !t.Eof(); more = t.Skip()) {
        days.push_back({int(t.FieldGet(u"SEMANA").number()), int(t.FieldGet(u"DIA").number()),
                        int(t.FieldGet(u"MENU").number()),
                        t.FieldGet(u"NOMBRE").string().trimmed()});
    }
    (void)t.Close();
    return days;
}

// Asks the table for its last record number instead of walking it. The tests use it to show that a
// refused save appended nothing and that a second save changed the record in place.
int RecordCount(const QString& file) {
    xbase::DbServer t;
    EXPECT_TRUE(t.Open(file, xbase::DbServer::Share::kShared, true).ok());
    const int n = int(t.LastRec());
    (void)t.Close();
    return n;
}

// Drives the weekly window as a user would, by buttons, typed names and edited grid cells, and
// checks the outcome in the tables. The grid and flags of the window show its unsaved state, while
// DayRecords() and RecordCount() show the stored one; most tests compare the two around a save, a
// refusal or a close.
class WeeklyWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        program.Start();
        // Only the number and name matter for picking a menu, so the menus below have no dishes.
        menu_fixture::WriteMeals({QStringLiteral("Desayuno"), QStringLiteral("Comida")});
        // Two menus whose names share a beginning, and a meal record that is no total.
        table_rows::Append(
            TableFile(ProgramTable::kMenuMaster),
            {{{"Campo01", 5}, {"Campo02", QStringLiteral("Menu Lunes")}, {"Campo04", 0}},
             {{"Campo01", 6}, {"Campo02", QStringLiteral("Menu Lunes Ligero")}, {"Campo04", 0}},
             {{"Campo01", 6}, {"Campo02", QStringLiteral("Menu Lunes Ligero")}, {"Campo04", 1}}});
    }

    SEMANAL* Open() { return OpenWeekWindow(program); }

    static void Press(SEMANAL* w, const char* button) { PressButton(w, button); }

    static void TypeName(SEMANAL* w, const QString& name) {
        // The control is looked up by name and must be a line edit. The assertion leaves only this
        // helper, so the test itself runs on after a failure.
        auto* edit = qobject_cast<QLineEdit*>(w->Control(QStringLiteral("CSEMANAL")));
        ASSERT_NE(edit, nullptr);
        // Selected first so that the typed text replaces the name instead of being added to it.
        edit->selectAll();
        QTest::keyClicks(edit, name);
    }

    static QStringList Shown(SEMANAL* w) { return ShownControls(w); }

    static int GridDayMenu(SEMANAL* w, int day) {
        // In the rows behind the grid, column 1 is the menu's number and column 2 its name,
        // although the name is edited in the grid's column 1. Days count from 1; day 0 would wrap
        // round to a huge index.
        return int(w->BSEMANASERVER()->rows()[size_t(day - 1)][1].number());
    }

    StartedProgram program;
};

TEST_F(WeeklyWindowTest, OpensInTheListViewAndSwitchesToTheEditView) {
    SEMANAL* w = Open();
    ASSERT_NE(w, nullptr);
    // The list view shows only the list and its three buttons; the controls of the week itself
    // stay hidden until one is opened.
    EXPECT_EQ(Shown(w), (QStringList{QStringLiteral("BRTABLA"), QStringLiteral("NUEVO"),
                                     QStringLiteral("SELECCIONA"), QStringLiteral("PBCANCELAR")}));
    // With no weeks stored, "Selecciona" says so and starts a new one.
    Press(w, "SELECCIONA");
    EXPECT_EQ(program.notifier().texts(),
              QStringList{QStringLiteral(u"No hay ningún programa semanal seleccionado para "
                                         u"abrir.\nSe empieza uno nuevo.")});
    EXPECT_TRUE(w->LFORMA);
    EXPECT_EQ(Shown(w),
              (QStringList{QStringLiteral("TXTSEMANA"), QStringLiteral("CSEMANAL"),
                           QStringLiteral("PBGUARDAR"), QStringLiteral("PVISTAPREVIA"),
                           QStringLiteral("PIMPRIME"), QStringLiteral("PBCANCELAR"),
                           QStringLiteral("PEXPORTA"), QStringLiteral("BRSEMANAS")}));
    EXPECT_EQ(w->BSEMANASERVER()->LastRec(), 7);
    // The day grid shows the day and its menu whole, the menu of day 1 current.
    grid::bBrowser* days = w->BRSEMANAS();
    EXPECT_EQ(days->columnWidth(1), 398);
    EXPECT_EQ(days->horizontalScrollBar()->maximum(), 0) << "no scrolling sideways";
    // Row 0, column 1: the user can type the menu of day 1 without clicking first.
    EXPECT_EQ(days->currentIndex(), days->model()->index(0, 1));
    // The cancel button works in two steps: the first press leaves the edit view for the list, the
    // second closes the window.
    Press(w, "PBCANCELAR");
    Press(w, "PBCANCELAR");
    EXPECT_TRUE(program.shell()->OSEMANAL.isNull());
}

TEST_F(WeeklyWindowTest, UntouchedNewWeekWritesNothing) {
    SEMANAL* w = Open();
    ASSERT_NE(w, nullptr);
    Press(w, "NUEVO");
    Press(w, "PBGUARDAR");
    EXPECT_EQ(program.notifier().texts(),
              QStringList{QStringLiteral("No hay cambios que guardar.")});
    EXPECT_EQ(program.notifier().entries()[0].caption, QStringLiteral(u"Programación Semanal"));
    program.notifier().clear();
    Press(w, "PBCANCELAR");
    EXPECT_TRUE(program.notifier().texts().isEmpty());
    EXPECT_EQ(RecordCount(TableFile(ProgramTable::kTlSemana)), 0);
    EXPECT_TRUE(DayRecords().empty());
    // The counter for new weeks stays at 0, so looking at an empty week uses up no number.
    EXPECT_EQ(table_rows::Get(QStringLiteral("TalvenoraSA.DBF"), 1, "NUMSemana").number(), 0);
}

TEST_F(WeeklyWindowTest, FirstSaveNumbersTheWeekAndLaterSavesKeepIt) {
    SEMANAL* w = Open();
    ASSERT_NE(w, nullptr);
    Press(w, "NUEVO");
    TypeName(w, QStringLiteral("Semana Uno"));
    Press(w, "PBGUARDAR");
    EXPECT_EQ(w->NNUMSEMANA, 1u);
    EXPECT_EQ(table_rows::Get(QStringLiteral("TalvenoraSA.DBF"), 1, "NUMSemana").number(), 1);
    std::vector<DayRecord> days = DayRecords();
    // All seven days are stored on the first save, though none has a menu yet.
    ASSERT_EQ(days.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(days[size_t(i)].week, 1);
        EXPECT_EQ(days[size_t(i)].day, i + 1);
        EXPECT_EQ(days[size_t(i)].menu, 0);
        EXPECT_TRUE(days[size_t(i)].name.isEmpty());
    }
    // A menu for day 3, saved again: same number, records changed in place.
    MenuWindowTest_EditCell(w->BRSEMANAS(), 2, 1, QStringLiteral("Menu Lunes"));
    // Typing the name already resolves it to number 5 in the grid, before anything is saved.
    EXPECT_EQ(GridDayMenu(w, 3), 5);
    Press(w, "PBCANCELAR");  // asks, "Sí" saves and goes back to the list
    EXPECT_EQ(program.notifier().texts(), QStringList{SaveEditsQuestion()});
    EXPECT_FALSE(w->LFORMA);
    // Still 1: the counter moves only when a week gets its number, not on each save.
    EXPECT_EQ(table_rows::Get(QStringLiteral("TalvenoraSA.DBF"), 1, "NUMSemana").number(), 1);
    EXPECT_EQ(RecordCount(TableFile(ProgramTable::kTlSemana)), 1);
    EXPECT_EQ(table_rows::Get(TableFile(ProgramTable::kTlSemana), 1, "NOMBRE").string().trimmed(),
              QStringLiteral("Semana Uno"));
    days = DayRecords();
    ASSERT_EQ(days.size(), 7u);
    EXPECT_EQ(days[2].menu, 5);
    EXPECT_EQ(days[2].name, QStringLiteral("Menu Lunes"));

    // Opened again from the list, the week shows its days as stored.
    Press(w, "SELECCIONA");
    EXPECT_EQ(w->NNUMSEMANA, 1u);
    EXPECT_EQ(w->CSEMANAL().trimmed(), QStringLiteral("Semana Uno"));
    EXPECT_EQ(GridDayMenu(w, 3), 5);
    // Filling the window from the tables must not count as an edit, or leaving an untouched week
    // would ask to save it.
    EXPECT_FALSE(w->LMODIFICADO);
}

TEST_F(WeeklyWindowTest, AWeekNeedsANameAndKeepsItWithoutBlanksAround) {
    SEMANAL* w = Open();
    ASSERT_NE(w, nullptr);
    Press(w, "NUEVO");
    // Blanks alone count as no name.
    TypeName(w, QStringLiteral("   "));
    Press(w, "PBGUARDAR");
    EXPECT_EQ(program.notifier().texts(),
              QStringList{QStringLiteral(u"Debe indicar el nombre de la semana")});
    // The refusal comes before a number is given out: the week stays at 0 and, below, the counter
    // too.
    EXPECT_EQ(w->NNUMSEMANA, 0u);
    EXPECT_EQ(RecordCount(TableFile(ProgramTable::kTlSemana)), 0);
    EXPECT_EQ(table_rows::Get(QStringLiteral("TalvenoraSA.DBF"), 1, "NUMSemana").number(), 0);

    program.notifier().clear();
    TypeName(w, QStringLiteral(" Semana 1 "));
    Press(w, "PBGUARDAR");
    EXPECT_TRUE(program.notifier().texts().isEmpty());
    ASSERT_EQ(RecordCount(TableFile(ProgramTable::kTlSemana)), 1);
    // Compared without trimming, so a leading blank would show: " Semana 1 " is stored as "Semana
    // 1" filled up to the 60 characters of the field.
    EXPECT_EQ(table_rows::Get(TableFile(ProgramTable::kTlSemana), 1, "NOMBRE").string(),
              QStringLiteral("Semana 1").leftJustified(60));
}

TEST_F(WeeklyWindowTest, ASaveOverAnotherUsersSaveOfTheWeekIsRefusedAndKeepsTheEdits) {
    SEMANAL* w = Open();
    ASSERT_NE(w, nullptr);
    Press(w, "NUEVO");
    TypeName(w, QStringLiteral("Semana Uno"));
    Press(w, "PBCANCELAR");  // saves and goes back to the list
    Press(w, "SELECCIONA");
    ASSERT_EQ(w->NNUMSEMANA, 1u);
    // An unsaved edit on day 3, based on the week as just loaded.
    MenuWindowTest_EditCell(w->BRSEMANAS(), 2, 1, QStringLiteral("Menu Lunes"));
    {
        // Another copy of the program puts a menu on day 5 of the same week meanwhile.
        xbase::DbServer weeks(TableFile(ProgramTable::kTlSemana)),
            days(QStringLiteral("TlSAMSemana.dbf"));
        // A second store on its own table handles, which are closed at the end of this block,
        // before the window tries to save.
        WeekStore other(weeks, days);
        StoredWeek theirs = other.Load(1);
        grid::Rows rows = theirs.days;
        rows[4][1] = xbase::Value(6);
        rows[4][2] = xbase::Value(QStringLiteral("Menu Lunes Ligero"));
        qint64 week = 1;
        // Passes the week as it was loaded along with the new rows. The tables still match it, so
        // this save goes through; after it, the copy the window loaded is out of date.
        ASSERT_TRUE(other.Save(week, theirs.name, rows, theirs));
    }
    program.notifier().clear();
    Press(w, "PBGUARDAR");
    EXPECT_EQ(program.notifier().texts(),
              QStringList{QStringLiteral(u"La programación semanal fue modificada por otro "
                                         u"usuario; vuelva a cargarla antes de guardar")});
    EXPECT_TRUE(w->LFORMA);
    EXPECT_EQ(GridDayMenu(w, 3), 5) << "the edit stays on screen";
    const std::vector<DayRecord> days = DayRecords();
    ASSERT_EQ(days.size(), 7u);
    // The other user changed day 5 and the window day 3, yet nothing is merged: a conflict
    // anywhere in the week refuses the whole save.
    EXPECT_EQ(days[2].menu, 0) << "nothing written";
    EXPECT_EQ(days[4].menu, 6);
}

TEST_F(WeeklyWindowTest, MenuIsPickedByItsWholeName) {
    SEMANAL* w = Open();
    ASSERT_NE(w, nullptr);
    Press(w, "NUEVO");
    const struct {
        const char* typed;
        // The start of a name is not enough, blanks around it are ignored, and a text that matches
        // no menu gives 0.
        int menu;
    } cases[] = {{"Menu Lunes", 5}, {"Menu Lun", 0}, {"  Menu Lunes Ligero ", 6},
                 {"Otro", 0}};
    for (const auto& c : cases) {
        // The same cell is edited each time, so "Menu Lun" must also clear the 5 left by the case
        // before it.
        MenuWindowTest_EditCell(w->BRSEMANAS(), 0, 1, QString::fromLatin1(c.typed));
        EXPECT_EQ(GridDayMenu(w, 1), c.menu) << c.typed;
    }
    EXPECT_TRUE(w->LMODIFICADO);
}

TEST_F(WeeklyWindowTest, MealTypesHeldElsewhereGiveAMessageAndNoWindow) {
    xbase::DbServer held;
    // An exclusive open keeps the window from opening the meal types itself.
    ASSERT_TRUE(
        held.Open(QStringLiteral("TlComidas.DBF"), xbase::DbServer::Share::kExclusive).ok());
    program.notifier().clear();
    EXPECT_EQ(Open(), nullptr);
    ASSERT_FALSE(program.notifier().texts().isEmpty());
    // The message names the table, so the user can tell what is being held.
    EXPECT_TRUE(program.notifier().texts().front().contains(QStringLiteral("TlComidas")));
    (void)held.Close();
}

TEST_F(WeeklyWindowTest, EndingTheProgramOverAnEditedWeekAsksAndSiSavesIt) {
    SEMANAL* w = Open();
    ASSERT_NE(w, nullptr);
    Press(w, "NUEVO");
    TypeName(w, QStringLiteral("Semana Uno"));
    // Becomes null when the window is destroyed, which is how the test tells a refused close from
    // a real one.
    QPointer<STANDARDSHELLWINDOW> main(program.shell());
    program.notifier().clear();
    // Queued before closing, because the question is asked while close() runs.
    program.notifier().ScriptAnswer(notify::Answer::kCancel);
    main->close();
    // Lets pending events run, so that a deletion put off to the event loop would have happened by
    // the check below.
    DrainEvents();
    ASSERT_FALSE(main.isNull());
    EXPECT_EQ(program.notifier().texts(), QStringList{SaveEditsQuestion()});
    EXPECT_EQ(program.notifier().entries()[0].caption, QStringLiteral(u"Programación Semanal"));
    EXPECT_TRUE(w->LFORMA);
    EXPECT_EQ(RecordCount(TableFile(ProgramTable::kTlSemana)), 0);

    program.notifier().ScriptAnswer(notify::Answer::kYes);
    // The second attempt closes by keyboard, so both ways out have to pass through the same
    // question.
    QTest::keyClick(main, Qt::Key_F4, Qt::AltModifier);
    DrainEvents();
    EXPECT_TRUE(main.isNull());
    EXPECT_EQ(RecordCount(TableFile(ProgramTable::kTlSemana)), 1);
    EXPECT_EQ(table_rows::Get(TableFile(ProgramTable::kTlSemana), 1, "NOMBRE").string().trimmed(),
              QStringLiteral("Semana Uno"));
}

}  // namespace
