// QUERYCLOSE by name and the one end of a window on every way it closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

#include "platform/gui/app.h"
#include "platform/gui/class_registry.h"
#include "platform/gui/data_window.h"
#include "platform/gui/dialog_window.h"
#include "platform/gui/mdi_client.h"
#include "platform/gui/shell_window.h"

namespace {

// Holds the callbacks in the order they ran. SetUp empties it, and a test that closes twice
// empties it in between, so each attempt is compared on its own.
QStringList g_log;

// Refuses to close until a test sets m_allow. QUERYCLOSE is declared under its name in SetUp,
// while OnEnd is a plain override and needs no declaration.
class Closing : public gui::DataWindow {
public:
    explicit Closing(gui::Window* owner) : DataWindow(owner) { resize(200, 100); }
    QVariant QUERYCLOSE(const QVariantList&) {
        g_log << QStringLiteral("QUERYCLOSE");
        return m_allow;
    }
    void OnEnd() override { g_log << QStringLiteral("END"); }
    bool m_allow = false;
};

class EndingDialog : public gui::DialogWindow {
public:
    explicit EndingDialog(gui::Window* owner) : DialogWindow(owner, nullptr, false) {}
    void OnEnd() override { g_log << QStringLiteral("END dialog"); }
};

class ClosePaths : public ::testing::Test {
protected:
    void SetUp() override {
        gui::DeclareClass<Closing>(QStringLiteral("CLOSING"), QStringLiteral("DATAWINDOW"))
            .Method(QStringLiteral("QUERYCLOSE"), &Closing::QUERYCLOSE);
        g_log.clear();
        m_shell = new gui::ShellWindow();
        m_shell->resize(800, 600);
        m_app.setMainWindow(m_shell);
        m_shell->show();
        m_window = new Closing(m_shell);
        m_window->Show();
    }
    // If the shell is already gone, the QPointer is null and the delete does nothing.
    void TearDown() override { delete m_shell.data(); }
    // An object released with deleteLater lives on until its DeferredDelete event is delivered.
    // The tests run no event loop of their own, so this delivers those events at once; without it
    // the isNull checks could still see a window that has already ended.
    static void Drain() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    gui::App m_app;
    QPointer<gui::ShellWindow> m_shell;
    QPointer<Closing> m_window;
};

TEST_F(ClosePaths, RefusingQueryCloseKeepsTheWindowThenTheCloseBoxEndsItOnce) {
    // m_allow is still false here, so the close is asked about and refused: one QUERYCLOSE and no
    // END.
    m_window->childFrame()->close();
    Drain();
    ASSERT_FALSE(m_window.isNull());
    EXPECT_TRUE(m_window->IsVisible());
    EXPECT_EQ(g_log, QStringList{QStringLiteral("QUERYCLOSE")});

    g_log.clear();
    m_window->m_allow = true;
    m_window->childFrame()->close();
    Drain();
    EXPECT_TRUE(m_window.isNull());
    EXPECT_EQ(g_log, (QStringList{QStringLiteral("QUERYCLOSE"), QStringLiteral("END")}));
}

TEST_F(ClosePaths, DestroyEndsOnceWithoutAsking) {
    m_window->Destroy();
    // Called before Drain, while the pointer is still valid. The single END in the log shows that
    // a second Destroy does not run OnEnd again.
    m_window->Destroy();
    Drain();
    EXPECT_TRUE(m_window.isNull());
    EXPECT_EQ(g_log, QStringList{QStringLiteral("END")});
}

TEST_F(ClosePaths, TheEndOfTheMainWindowAsksItsChildrenThenEndsThemOnce) {
    // A child that refuses keeps the main window, and itself, open.
    m_shell->close();
    Drain();
    ASSERT_FALSE(m_shell.isNull());
    ASSERT_FALSE(m_window.isNull());
    EXPECT_TRUE(m_shell->isVisible());
    EXPECT_EQ(g_log, QStringList{QStringLiteral("QUERYCLOSE")});

    g_log.clear();
    m_window->m_allow = true;
    m_shell->close();
    Drain();
    EXPECT_TRUE(m_window.isNull());
    EXPECT_EQ(g_log, (QStringList{QStringLiteral("QUERYCLOSE"), QStringLiteral("END")}));
}

TEST_F(ClosePaths, AChildWithCloseGreyedIsAskedAtTheEndOfTheMainWindowTooActiveFirst) {
    m_window->SetSystemCommandEnabled(gui::SystemCommand::kClose, false);
    auto* second = new Closing(m_shell);
    second->SetCaption(QStringLiteral("second"));
    second->Show();  // the active one
    // m_window keeps its default refusal. This window agrees and is asked first, yet no END may
    // follow: a child that agreed is not ended while another one refuses.
    second->m_allow = true;
    g_log.clear();
    m_shell->close();
    Drain();
    // Asked in turn, the active child first; the refusal of the other keeps everything open.
    EXPECT_EQ(g_log, (QStringList{QStringLiteral("QUERYCLOSE"), QStringLiteral("QUERYCLOSE")}));
    EXPECT_FALSE(m_shell.isNull());
    EXPECT_FALSE(m_window.isNull());
    EXPECT_TRUE(m_shell->ChildrenMayEnd() == false);
}

TEST_F(ClosePaths, AFrameDeletedByTheProgramEndsItsWindow) {
    // A direct delete is synchronous, so the window must be gone when it returns; no Drain is
    // needed.
    delete m_window->childFrame();
    EXPECT_TRUE(m_window.isNull());
    EXPECT_EQ(g_log, QStringList{QStringLiteral("END")});
}

TEST_F(ClosePaths, ADialogEndsOnceWhenItIsDone) {
    QPointer<EndingDialog> dialog = new EndingDialog(m_shell);
    dialog->Show();
    // Reached only because Show returns at once for a dialog built with these arguments. A dialog
    // that ran its own loop inside Show would have to be ended from within that loop.
    dialog->EndDialog(1);
    Drain();
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(g_log, QStringList{QStringLiteral("END dialog")});
}

}  // namespace
