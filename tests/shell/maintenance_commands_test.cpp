/*
 * Chooses the maintenance commands, backup and index rebuild, from the menu of a started program
 * and checks the files they leave. Both must hand the shared tables back open, which is checked
 * through the global servers. The backup asks in a modal dialog, so its answer has to be queued
 * before the command is chosen: Choose comes back only after the dialog is done.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "data/shared_servers.h"
#include "platform/gui/menu.h"
#include "platform/xbase/db_server.h"
#include "platform/xbase/runtime_settings.h"
#include "shell/datos_grales.h"
#include "shell/mensaje.h"
#include "shell/standard_shell_window.h"
#include "started_program.h"
#include "test_support.h"

namespace {

class MaintenanceCommandsTest : public ::testing::Test {
protected:
    // The start window is destroyed and the pending events are drained, so the command begins with
    // only the shell in play. The fixed date matters because the archive is named after it.
    void SetUp() override {
        m_program.Start();
        if (DATOSGRALES* general = m_program.app().firstStartWindow()) general->Destroy();
        DrainEvents();
        xbase::SetClock([] { return QDateTime(QDate(2026, 12, 14), QTime(9, 30)); });
    }
    void TearDown() override { xbase::SetClock({}); }

    // Answers the backup dialog once it shows: "Continuar", or its close box.
    void AnswerBackupDialog(bool continuar) {
        // The method returns at once; the zero timer fires when an event loop next runs, which is
        // the dialog's own. That is why the flag is captured by value.
        QTimer::singleShot(0, [this, continuar] {
            auto* dialog = dynamic_cast<MENSAJE*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            m_sharedOpenDuringDialog = GDBPERSONAL && GDBPERSONAL->Used();
            m_textBefore = Shown(dialog);
            if (continuar) {
                QTest::mouseClick(
                    qobject_cast<QPushButton*>(dialog->Control(QStringLiteral("CONTINUAR"))),
                    Qt::LeftButton);
            } else {
                dialog->close();
            }
        });
    }
    QString Archive() const {
        // The six digits are the year, month and day of the clock set in SetUp: 2026, 12, 14 gives
        // 261214.
        return m_program.File(QStringLiteral("Respaldo/TlSA261214.zip"));
    }

    static QString Shown(MENSAJE* dialog) {
        auto* text = qobject_cast<QLabel*>(dialog->Control(QStringLiteral("MENSAJE")));
        return text ? text->text() : QString();
    }

    StartedProgram m_program;
    // Starts as true so that a test expecting closed tables fails if the queued answer never ran.
    bool m_sharedOpenDuringDialog = true;
    QString m_textBefore;
};

// Notes what the backup dialog shows when the backup tells how it went, that is, while the
// archive has just been written.
class NotifierWatchingTheBackup : public notify::RecordingNotifier {
public:
    // The result is announced while the dialog is still up, which makes this call the moment to
    // read its waiting text and button. The notice then goes on to the recorder as usual.
    notify::Answer Show(const QString& text, const QString& caption, notify::Icon icon,
                        notify::Buttons buttons) override {
        if (auto* dialog = dynamic_cast<MENSAJE*>(QApplication::activeModalWidget())) {
            auto* label = qobject_cast<QLabel*>(dialog->Control(QStringLiteral("MENSAJE")));
            auto* button = qobject_cast<QPushButton*>(dialog->Control(QStringLiteral("CONTINUAR")));
            shownWhileWorking = label ? label->text() : QString();
            buttonEnabledWhileWorking = button && button->isEnabled();
        }
        return RecordingNotifier::Show(text, caption, icon, buttons);
    }
    QString shownWhileWorking;
    // True until seen otherwise, so the check for a disabled button cannot pass when no dialog was
    // found.
    bool buttonEnabledWhileWorking = true;
};

// The tables must be closed when the dialog appears and open again when Choose returns; the
// archive must exist by then, with a single notice of success.
TEST_F(MaintenanceCommandsTest, BackupWritesTheDaysArchiveWhileTheTablesAreClosed) {
    NotifierWatchingTheBackup watching;
    AnswerBackupDialog(true);
    m_program.shell()->menu()->Choose(26696);  // "Respaldo de la In&formación"
    EXPECT_FALSE(m_sharedOpenDuringDialog);
    EXPECT_TRUE(QFile::exists(Archive()));
    // Before "Continuar" the box says what is about to happen; while it works, to wait.
    EXPECT_EQ(m_textBefore, QStringLiteral(u"Oprima \"Continuar\" para iniciar el respaldo "
                                           u"de la información"));
    EXPECT_EQ(watching.shownWhileWorking,
              QStringLiteral("Espere un momento mientras se realiza el respaldo"));
    EXPECT_FALSE(watching.buttonEnabledWhileWorking);
    EXPECT_EQ(watching.texts(),
              QStringList{QStringLiteral(u"El proceso de respaldo concluyó satisfactoriamente")});
    ASSERT_NE(GDBPERSONAL, nullptr);
    EXPECT_TRUE(GDBPERSONAL->Used());
    EXPECT_TRUE(GDBGENERAL->Used());
}

TEST_F(MaintenanceCommandsTest, ClosingTheBackupDialogWritesNoArchive) {
    AnswerBackupDialog(false);
    m_program.shell()->menu()->Choose(26696);
    EXPECT_EQ(m_textBefore, MENSAJE::AboutToBackUpText());
    EXPECT_FALSE(QFile::exists(Archive()));
    // Backing out is no error, so the user is told nothing.
    EXPECT_TRUE(m_program.notifier().entries().empty());
    EXPECT_TRUE(GDBPERSONAL->Used());
}

TEST_F(MaintenanceCommandsTest, IndexRebuildMendsALostBagAndReopensTheTables) {
    const QString bag = m_program.File(QStringLiteral("Personal.CDX"));
    ASSERT_TRUE(QFile::exists(bag));
    const QByteArray good = testing_support::ReadFileBytes(bag);
    // The index file keeps its length but each byte becomes FF, so the rebuild has to make the
    // orders anew from the table and can take nothing from the old file.
    testing_support::WriteFileBytes(bag, QByteArray(good.size(), '\xFF'));
    m_program.shell()->menu()->Choose(26697);  // "Regenera I&ndices"
    EXPECT_TRUE(m_program.notifier().entries().empty())
        << m_program.notifier().texts().join(QLatin1Char('|')).toStdString();
    // A server of its own opens the table afresh, so the orders counted come from the rebuilt file
    // and not from what the program holds in memory.
    xbase::DbServer personal;
    ASSERT_TRUE(personal.Open(m_program.File(QStringLiteral("Personal.DBF"))).ok());
    EXPECT_GT(personal.OrderCount(), 0);
    EXPECT_TRUE(GDBPERSONAL->Used());
    EXPECT_TRUE(GDBINGRED->Used());
}

}  // namespace
