/*
 * Drives the restore dialog against real tables and backup archives in a temporary folder. The
 * fixture makes that folder both the current and the data folder, and MakeBackups builds a history
 * in which the record count of Personal.DBF tells which state is on disk. Tests then click the
 * dialog's buttons and read that count again, along with the recorded messages. The last test
 * starts the whole program instead and reaches the dialog through a command of the main window.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "data/backup.h"
#include "data/schema.h"
#include "data/startup_checks.h"
#include "platform/grid/b_browser.h"
#include "platform/notify/notifier.h"
#include "platform/rows/b_array_server.h"
#include "platform/xbase/db_server.h"
#include "platform/xbase/picture.h"
#include "shell/prestaura.h"
#include "shell/rpreport2.h"
#include "shell/standard_shell_window.h"
#include "started_program.h"
#include "test_support.h"
#include "told_by_window.h"

namespace {

// A data folder made current, with two days' backups: Personal.DBF held one record on the
// 14th and two on the 15th, and holds three now.
class RestoreDialog : public ::testing::Test {
protected:
    // The old folders are saved before they are changed, so that TearDown can put them back. The
    // dialog's declaration comes last, when the data folder is already the temporary one.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_previous = QDir::currentPath();
        m_previousData = DataFolder();
        ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
        SetDataFolder(m_dir.path());
        DeclarePrestaura();
    }
    // Runs before the members are destroyed, so the process has left the temporary folder by the
    // time QTemporaryDir removes it.
    void TearDown() override {
        SetDataFolder(m_previousData);
        QDir::setCurrent(m_previous);
    }

    // Each backup is taken between two additions, so the archives hold 1 and 2 records and the
    // live table ends with 3. Every state has its own count, and a restore of the wrong day would
    // show. Messages from this preparation are cleared, so that a test sees only those of the
    // dialog.
    void MakeBackups() {
        CREABASES();
        AddPersonal(20001);
        ASSERT_TRUE(RunBackup(m_dir.path(), QDate(2026, 12, 14)));
        AddPersonal(20002);
        ASSERT_TRUE(RunBackup(m_dir.path(), QDate(2026, 12, 15)));
        AddPersonal(20003);
        m_notifier.clear();
    }

    // The table is opened exclusively and closed again before returning, so it is free for the
    // backup or the next opening. A failed ASSERT leaves only this helper, not the calling test.
    static void AddPersonal(int key) {
        xbase::DbServer t(TableFile(ProgramTable::kPersonal), xbase::DbServer::Share::kExclusive);
        ASSERT_TRUE(t.Used());
        ASSERT_TRUE(t.Append().ok());
        ASSERT_TRUE(t.FieldPut(2, key).ok());
        ASSERT_TRUE(t.Close().ok());
    }

    // Opens the table anew at each call, so the count comes from the file as it stands after a
    // restore.
    static int64_t PersonalRecords() {
        xbase::DbServer t(TableFile(ProgramTable::kPersonal), xbase::DbServer::Share::kShared,
                          true);
        return t.LastRec();
    }

    // Looks the button up by its control name and then processes pending events, so that work the
    // click has queued is done before the test goes on.
    static void Click(PRESTAURA* dialog, const char* button) {
        auto* push = qobject_cast<QPushButton*>(dialog->Control(QLatin1String(button)));
        ASSERT_NE(push, nullptr) << button;
        QTest::mouseClick(push, Qt::LeftButton);
        QApplication::processEvents();
    }

    notify::RecordingNotifier m_notifier;
    QTemporaryDir m_dir;
    QString m_previous;
    QString m_previousData;
};

QString Shown(grid::bBrowser* grid, int row) {
    return grid->model()->index(row, 0).data().toString();
}

TEST_F(RestoreDialog, ListsTheDatesNewestFirstAndRestoresTheChosenDay) {
    MakeBackups();
    // The dialog destroys itself when it closes, so the test watches it through a QPointer and
    // does not delete it.
    QPointer<PRESTAURA> dialog = new PRESTAURA(nullptr);
    dialog->Show();
    EXPECT_EQ(dialog->Caption(), QString::fromUtf8("Restaura la información"));
    grid::bBrowser* grid = dialog->BRFECHAS();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->model()->columnCount(), 1);  // the dates only
    EXPECT_EQ(Shown(grid, 0), xbase::TransformDate(QDate(2026, 12, 15), QString()));
    EXPECT_EQ(Shown(grid, 1), xbase::TransformDate(QDate(2026, 12, 14), QString()));
    // Four letters, six digits for 2026-12-15 and the four characters of ".zip" make 14; a shorter
    // field would cut the file name.
    EXPECT_GE(dialog->BARCHIVOS().Field(2).length, 14);  // "TlSA261215.zip" whole

    // The 14th: Personal.DBF comes back with its one record.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(1, 0)).center());
    // Model rows count from 0 and records from 1, so the click on row 1 must land on record 2, the
    // older backup.
    ASSERT_EQ(grid->CurrentRecNo(), 2);
    // Confirms the starting point: the drop from 3 to 1 below can then come only from the restore.
    ASSERT_EQ(PersonalRecords(), 3);
    Click(dialog, "SELECCIONAR");
    // The dialog is deleted through a deferred event, which has to be delivered by hand because no
    // event loop is running.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(PersonalRecords(), 1);
    EXPECT_TRUE(m_notifier.entries().empty()) << m_notifier.texts().join(u'|').toStdString();
}

TEST_F(RestoreDialog, CancelWritesNothing) {
    MakeBackups();
    QPointer<PRESTAURA> dialog = new PRESTAURA(nullptr);
    dialog->Show();
    Click(dialog, "CANCELAR");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    // Three is the live count; 1 or 2 would mean that one of the backups had been written back.
    EXPECT_EQ(PersonalRecords(), 3);
}

// MakeBackups is not called, so the folder holds neither tables nor archives, and the dialog must
// still open.
TEST_F(RestoreDialog, WithoutBackupsTheListIsEmptyAndSelectingSaysThereIsNone) {
    QPointer<PRESTAURA> dialog = new PRESTAURA(nullptr);
    dialog->Show();
    ASSERT_NE(dialog->BRFECHAS(), nullptr);
    EXPECT_EQ(dialog->BRFECHAS()->model()->rowCount(), 0);
    Click(dialog, "SELECCIONAR");
    // Delivering deferred deletes first gives the next check its meaning: a dialog that had asked
    // to be closed would be gone by now.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->IsVisible());
    EXPECT_EQ(m_notifier.texts(),
              QStringList{QStringLiteral(u"No hay ningún respaldo seleccionado para restaurar.")});
    // Selecting nothing leaves the dialog open, so the test has to take it down itself.
    dialog->Destroy();
}

// No menu carries it, but the main window has the command by name.
TEST(RestoreCommand, MainWindowOpensTheDialogModeless) {
    StartedProgram program;
    program.Start();
    bool found = false;
    // The flag starts as false and must be set by Send, which shows that the command name was
    // recognised.
    program.shell()->Send(QStringLiteral("RESTAURACION"), {}, &found);
    EXPECT_TRUE(found);
    QPointer<PRESTAURA> dialog;
    // The command hands back no pointer to its dialog, so it is searched for among the top-level
    // windows by type.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* p = qobject_cast<PRESTAURA*>(w)) dialog = p;
    }
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->IsVisible());
    EXPECT_FALSE(dialog->isModalWindow());
    EXPECT_EQ(dialog->owner(), program.shell());
    // The dialog is owned by the main window, so it is closed before the program ends.
    dialog->Destroy();
    program.End();
}

}  // namespace
