/*
 * Drives the general-data window of a started program and checks what reaches the table, the
 * globals and the notifier. A test types into the edits and presses a button, then reads the
 * record back through a server of its own, so it sees the file and not the window's memory. The
 * record also holds the counters for recipes and suppliers, which a save must leave alone. The
 * first window comes from the program's first start and later ones from the main menu. Events must
 * be drained after a press or a close before a window can be expected to be gone.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "data/counters.h"
#include "data/shared_servers.h"
#include "platform/gui/menu.h"
#include "platform/xbase/db_server.h"
#include "shell/datos_grales.h"
#include "shell/report_globals.h"
#include "shell/standard_shell_window.h"
#include "platform/notify/notifier.h"
#include "shell/standard_shell_window.h"
#include "shell/unsaved_edits.h"
#include "started_program.h"
#include "test_support.h"

namespace {

// A program after its first start, with the first-start window still open.
class DatosGralesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_program.Start();
        m_window = m_program.app().firstStartWindow();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use m_window
        // without checking it first.
        ASSERT_NE(m_window, nullptr);
    }

    QString Table() const { return m_program.File(QStringLiteral("TalvenoraSA.DBF")); }
    // Field `name` of the general-data record as a fresh server reads it.
    xbase::Value Stored(const QString& name) {
        xbase::DbServer t;
        // Opened shared, because the program has the same table open. EXPECT is used since the
        // ASSERT macros cannot stand in a function that returns a value.
        EXPECT_TRUE(t.Open(Table(), xbase::DbServer::Share::kShared, true).ok());
        return t.FieldGet(name);
    }
    void Type(DATOSGRALES* w, const char* edit, const QString& text) {
        auto* e = qobject_cast<QLineEdit*>(w->Control(QLatin1String(edit)));
        ASSERT_NE(e, nullptr);
        // With the old text selected, the first key replaces it. Without this the keys would be
        // added to what the edit already shows.
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    void Press(DATOSGRALES* w, const char* button) {
        QTest::mouseClick(qobject_cast<QPushButton*>(w->Control(QLatin1String(button))),
                          Qt::LeftButton);
        // Lets a window closed by the button be deleted, so that a QPointer to it reads null when
        // the test looks.
        DrainEvents();
    }
    // A general-data window opened from the main menu.
    DATOSGRALES* OpenFromMenu() {
        m_program.shell()->menu()->Choose(26693);
        DATOSGRALES* found = nullptr;
        for (gui::Window* w : m_program.shell()->Children()) {
            // The first-start window is of the same class and may still be open, so it is skipped.
            // With several others the last child wins, and with none the result is null.
            if (auto* d = dynamic_cast<DATOSGRALES*>(w); d && d != m_window) found = d;
        }
        return found;
    }

    StartedProgram m_program;
    QPointer<DATOSGRALES> m_window;
};

TEST_F(DatosGralesTest, ASaveKeepsCountersTakenWhileTheWindowWasOpen) {
    Type(m_window, "CUSUARIO", QStringLiteral("Hospital Norte"));
    // Meanwhile a recipe and a supplier take their numbers through the shared server.
    EXPECT_EQ(GETNUMRECETA().value(), 40001);
    EXPECT_EQ(GETNUMPROV().value(), 2);
    Press(m_window, "GUARDAR");
    EXPECT_EQ(m_window, nullptr);
    EXPECT_EQ(Stored(QStringLiteral("USUARIO")).string().trimmed(), QStringLiteral("Hospital Norte"));
    // The window was filled before the numbers were taken. Had the save written back its older
    // record, the counter would fall from 40001 to 40000 and the next recipe would get 40001 a
    // second time.
    EXPECT_EQ(Stored(QStringLiteral("NUMRECETA")).number(), 40001);
    EXPECT_EQ(Stored(QStringLiteral("NUMPROV")).number(), 2);
    // Taking a number adds one to the stored counter and returns the sum: 40001 before the save,
    // 40002 after it.
    EXPECT_EQ(GETNUMRECETA().value(), 40002);
}

TEST_F(DatosGralesTest, AWindowOpenedAfterASaveShowsTheSavedTextsAlsoInAFirstStartRun) {
    Type(m_window, "CUSUARIO", QStringLiteral("Hospital Norte"));
    Type(m_window, "CDIR2", QStringLiteral("555 0199"));
    Press(m_window, "GUARDAR");
    DATOSGRALES* second = OpenFromMenu();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->CUSUARIO(), QStringLiteral("Hospital Norte"));
    // Nothing was typed here, so an empty text shows that the neighbouring edits did not spill
    // into it.
    EXPECT_EQ(second->CDIR1(), QString());
    EXPECT_EQ(second->CDIR2(), QStringLiteral("555 0199"));
    // Saving it unchanged keeps what the first save stored.
    Press(second, "GUARDAR");
    EXPECT_EQ(Stored(QStringLiteral("USUARIO")).string().trimmed(), QStringLiteral("Hospital Norte"));
    // The global must also survive the second save, which wrote the texts the window had loaded
    // and not typed ones.
    EXPECT_EQ(GDIR2, QStringLiteral("555 0199"));
}

TEST_F(DatosGralesTest, GlobalsKeepTheTypedBlanksUntilTheNextStart) {
    Type(m_window, "CUSUARIO", QStringLiteral("Cocina  "));
    Press(m_window, "GUARDAR");
    // Character fields of a DBF are padded with blanks, so the two typed blanks could not be told
    // from padding once read back. The global keeps them because it is set from the typed text.
    EXPECT_EQ(GUSUARIO, QStringLiteral("Cocina  "));
    EXPECT_EQ(m_window, nullptr);
}

TEST_F(DatosGralesTest, CancelWritesNothingAndClosesTheWindow) {
    const QByteArray before = testing_support::ReadFileBytes(Table());
    Type(m_window, "CUSUARIO", QStringLiteral("No guardar"));
    Press(m_window, "CANCEL");
    EXPECT_EQ(m_window, nullptr);
    // Comparing the whole file also catches a rewrite that leaves the field values equal.
    EXPECT_EQ(testing_support::ReadFileBytes(Table()), before);
    EXPECT_EQ(GUSUARIO, QString());
}

TEST_F(DatosGralesTest, ATableWithoutItsRecordGetsItBackOnSave) {
    Press(m_window, "CANCEL");
    // The program's shared servers must let go of the table first, or the exclusive open below
    // would fail.
    CIERRABD();
    {
        xbase::DbServer t;
        // This server lives only in the inner block, so it is gone before ABREBD opens the table
        // again.
        ASSERT_TRUE(t.Open(Table(), xbase::DbServer::Share::kExclusive).ok());
        ASSERT_TRUE(t.Zap().ok());
    }
    ABREBD();
    DATOSGRALES* window = OpenFromMenu();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->CUSUARIO(), QString());
    Type(window, "CUSUARIO", QStringLiteral("Escuela"));
    Press(window, "GUARDAR");
    xbase::DbServer t;
    ASSERT_TRUE(t.Open(Table(), xbase::DbServer::Share::kShared, true).ok());
    // The save adds the missing record, and adds it once.
    EXPECT_EQ(t.LastRec(), 1);
    EXPECT_EQ(t.FieldGet(QStringLiteral("USUARIO")).string().trimmed(), QStringLiteral("Escuela"));
    // The new record starts its counters at 20000 and 40000, not at zero, so numbering can go on
    // from the usual base.
    EXPECT_EQ(t.FieldGet(QStringLiteral("NUMINGRED")).number(), 20000);
    EXPECT_EQ(t.FieldGet(QStringLiteral("NUMRECETA")).number(), 40000);
}

TEST_F(DatosGralesTest, ARecordHeldElsewhereIsToldAndTheWindowKeepsItsTexts) {
    xbase::DbServer other;
    ASSERT_TRUE(other.Open(Table(), xbase::DbServer::Share::kShared).ok());
    // A lock on record 1, the record the window saves to, is enough to block the save. The table
    // itself stays open to others.
    ASSERT_TRUE(other.RLock(1).ok());
    // Read after the lock is taken, so the later comparison covers only what the refused save did.
    const QByteArray before = testing_support::ReadFileBytes(Table());
    Type(m_window, "CUSUARIO", QStringLiteral("Hospital Norte"));
    Press(m_window, "GUARDAR");
    ASSERT_NE(m_window, nullptr);
    // Must hold before the first text is taken by index below.
    ASSERT_EQ(m_program.notifier().entries().size(), 1u);
    EXPECT_TRUE(m_program.notifier().texts()[0].contains(QStringLiteral("en uso")));
    EXPECT_EQ(m_window->CUSUARIO(), QStringLiteral("Hospital Norte"));
    EXPECT_EQ(testing_support::ReadFileBytes(Table()), before);
    // Once the other lets go, the save goes through.
    ASSERT_TRUE(other.Unlock().ok());
    Press(m_window, "GUARDAR");
    EXPECT_EQ(m_window, nullptr);
    EXPECT_EQ(Stored(QStringLiteral("USUARIO")).string().trimmed(), QStringLiteral("Hospital Norte"));
}

TEST_F(DatosGralesTest, EditsHoldSeventyCharacters) {
    // The 80 keys go through the edit, which takes the first 70 and drops the other 10.
    Type(m_window, "CDIR3", QString(80, QLatin1Char('x')));
    EXPECT_EQ(m_window->CDIR3().size(), 70);
}

}  // namespace

namespace {

TEST_F(DatosGralesTest, LabelMnemonicsMoveToTheirEdits) {
    // Qt reports a focus widget only for the active window, so the shell is made active before the
    // keys are sent.
    QApplication::setActiveWindow(m_program.shell());
    m_window->Show();
    QTest::keyClick(m_window, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), m_window->Control(QStringLiteral("CDIR1")));
    // Coming from CDIR1, this shows that the focus really moves and did not simply start in
    // CUSUARIO.
    QTest::keyClick(m_window, Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), m_window->Control(QStringLiteral("CUSUARIO")));
}

TEST_F(DatosGralesTest, EditedTextsAskAtTheCloseBoxAndBeforeTheProgramEnds) {
    // The first-start window is closed so that only windows opened from the menu take part.
    m_window->Destroy();
    DrainEvents();
    DATOSGRALES* w = OpenFromMenu();
    ASSERT_NE(w, nullptr);
    // Once the window closes, the raw pointer may dangle; only the QPointer may be asked whether
    // it still lives.
    QPointer<DATOSGRALES> alive(w);
    // Unchanged: the close box asks nothing.
    w->childFrame()->close();
    DrainEvents();
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(m_program.notifier().entries().empty());

    // Changed, the close box asks: "No" drops the texts.
    w = OpenFromMenu();
    alive = w;
    Type(w, "CUSUARIO", QStringLiteral("Hospital Sur"));
    // The answer has to be waiting before the close, because the question is asked while the close
    // is under way.
    m_program.notifier().ScriptAnswer(notify::Answer::kNo);
    w->childFrame()->close();
    DrainEvents();
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(m_program.notifier().texts(), QStringList{SaveEditsQuestion()});
    EXPECT_EQ(Stored(QStringLiteral("USUARIO")).string().trimmed(), QString());

    // The end of the program asks too: "Cancelar" keeps it, "Sí" saves and ends it.
    w = OpenFromMenu();
    alive = w;
    Type(w, "CUSUARIO", QStringLiteral("Hospital Sur"));
    QPointer<STANDARDSHELLWINDOW> main(m_program.shell());
    // Drops the question of the previous step, so the comparison below sees just the one asked at
    // the program's end.
    m_program.notifier().clear();
    m_program.notifier().ScriptAnswer(notify::Answer::kCancel);
    main->close();
    DrainEvents();
    // One "Cancelar" must keep both the main window and the edited window alive.
    ASSERT_FALSE(main.isNull());
    ASSERT_FALSE(alive.isNull());
    EXPECT_EQ(m_program.notifier().texts(), QStringList{SaveEditsQuestion()});
    EXPECT_EQ(m_program.notifier().entries()[0].caption, QStringLiteral(u"Información General"));
    m_program.notifier().ScriptAnswer(notify::Answer::kYes);
    main->close();
    DrainEvents();
    EXPECT_TRUE(main.isNull());
    // Still readable after the shell is gone, because Stored opens the table by its path.
    EXPECT_EQ(Stored(QStringLiteral("USUARIO")).string().trimmed(), QStringLiteral("Hospital Sur"));
}

}  // namespace
