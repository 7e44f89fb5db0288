/*
 * Checks how child windows and modeless dialogs behave with a main window: which ways of closing
 * work while Close is greyed, how buttons and origin follow what is set, and how a child opened to
 * fill the client area follows its size. One fixture makes the application and a shown main window
 * for each test; a second builds on it with helpers that resize the client area and scroll to a
 * control. A window may be deleted by a deferred event, so the tests watch it through a QPointer
 * and call Flush before asking whether it still exists.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "platform/gui/app.h"
#include "platform/gui/child_frame.h"
#include "platform/gui/data_window.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/dialog_window.h"
#include "platform/gui/mdi_client.h"
#include "platform/gui/shell_window.h"

namespace {

// Each test gets its own shown and active main window, registered with the application object.
// Child windows are made with that window as parent, and the tests do not delete them directly.
class ChildWindow : public ::testing::Test {
protected:
    void SetUp() override {
        m_shell = new gui::ShellWindow();
        m_shell->resize(800, 600);
        m_app.setMainWindow(m_shell);
        m_shell->show();
        QApplication::setActiveWindow(m_shell);
    }
    // Some tests close the main window themselves. The QPointer is then null and the delete does
    // nothing, so the window is not deleted twice.
    void TearDown() override { delete m_shell.data(); }

    // Opens a child window with Close greyed (as the catalogue windows do).
    gui::DataWindow* OpenGreyed() {
        auto* w = new gui::DataWindow(m_shell);
        w->SetCaption(QStringLiteral("Catálogo"));
        w->SetSize(QSize(300, 200));
        w->SetSystemCommandEnabled(gui::SystemCommand::kClose, false);
        w->Show();
        return w;
    }

    // Counts the commands of the system menu without its separators. The tests use 3 for Minimise,
    // 4 for Maximise and a negative index for the last command, Close. An index past the end gives
    // null.
    static QAction* SystemAction(gui::ChildFrame* frame, int index) {
        QList<QAction*> commands;
        for (QAction* a : frame->systemMenu()->actions()) {
            if (!a->isSeparator()) commands.append(a);
        }
        return index < 0 ? commands.last() : commands.value(index);
    }

    // processEvents alone can leave deferred deletions waiting when no event loop is running, so
    // they are sent explicitly. Without this, a window that was closed would still look alive.
    static void Flush() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    gui::App m_app;
    QPointer<gui::ShellWindow> m_shell;
};

TEST_F(ChildWindow, GreyedCloseRefusesEveryWayButItsOwn) {
    gui::DataWindow* w = OpenGreyed();
    QPointer<QWidget> alive(w);
    gui::ChildFrame* frame = w->childFrame();
    ASSERT_NE(frame, nullptr);

    // The system menu's Close is greyed and the close box is gone.
    EXPECT_FALSE(SystemAction(frame, -1)->isEnabled());
    EXPECT_FALSE(frame->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // Minimise and maximise stay.
    EXPECT_TRUE(SystemAction(frame, 3)->isEnabled());
    EXPECT_TRUE(SystemAction(frame, 4)->isEnabled());
    EXPECT_TRUE(frame->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));

    // Ctrl+F4, the close request of the frame (the close box), the system menu's Close.
    QTest::keyClick(frame, Qt::Key_F4, Qt::ControlModifier);
    // Each attempt is flushed before the check; otherwise a deletion already on its way would pass
    // for a refusal.
    Flush();
    ASSERT_TRUE(alive);
    frame->close();
    Flush();
    ASSERT_TRUE(alive);
    SystemAction(frame, -1)->trigger();
    Flush();
    ASSERT_TRUE(alive);
    EXPECT_TRUE(w->IsVisible());

    // Its own terminate button ends it.
    w->Destroy();
    Flush();
    EXPECT_FALSE(alive);
}

// The counterpart of the greyed case: the same key sent to the same kind of frame closes it, which
// shows that the key does arrive there.
TEST_F(ChildWindow, CtrlF4ClosesAChildWhoseCloseIsNotGreyed) {
    auto* w = new gui::DataWindow(m_shell);
    w->SetSize(QSize(300, 200));
    w->Show();
    QPointer<QWidget> alive(w);
    QTest::keyClick(w->childFrame(), Qt::Key_F4, Qt::ControlModifier);
    Flush();
    EXPECT_FALSE(alive);
}

TEST_F(ChildWindow, GreyingMinimiseAndMaximiseDropsTheirButtons) {
    auto* w = new gui::DataWindow(m_shell);
    w->Show();
    // Here the commands are greyed after Show, so the frame has to change its menu and buttons
    // while it is on screen.
    w->SetSystemCommandEnabled(gui::SystemCommand::kMinimise, false);
    w->SetSystemCommandEnabled(gui::SystemCommand::kMaximise, false);
    gui::ChildFrame* frame = w->childFrame();
    EXPECT_FALSE(SystemAction(frame, 3)->isEnabled());
    EXPECT_FALSE(SystemAction(frame, 4)->isEnabled());
    EXPECT_TRUE(SystemAction(frame, -1)->isEnabled());
    EXPECT_FALSE(frame->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(frame->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(frame->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // The mask picks out the two style bits; 0 means that both are gone from the style as well as
    // from the frame.
    EXPECT_EQ(w->Style() & (gui::Window::kMinimizeBox | gui::Window::kMaximizeBox), 0u);
}

TEST_F(ChildWindow, ClosingTheMainWindowEndsGreyedChildrenToo) {
    gui::DataWindow* a = OpenGreyed();
    gui::DataWindow* b = OpenGreyed();
    QPointer<QWidget> pa(a), pb(b);
    bool ended = false;
    QObject::connect(m_shell, &gui::ShellWindow::ended, [&ended] { ended = true; });
    // Greying refuses the close of a single child, but it must not keep the main window open or
    // leave children behind it.
    m_shell->close();
    Flush();
    EXPECT_TRUE(ended);
    EXPECT_FALSE(m_shell);
    EXPECT_FALSE(pa);
    EXPECT_FALSE(pb);
}

TEST_F(ChildWindow, ExecReturnsWhenTheMainWindowEnds) {
    // A timer of 0 fires once Exec runs its event loop, so the main window is closed from inside
    // the loop and Exec has something to return from.
    QTimer::singleShot(0, m_shell, [this] { m_shell->close(); });
    EXPECT_EQ(m_app.Exec(), 0);
    // The main window may already be deleted by now; the null test comes first so that it is not
    // used then.
    EXPECT_TRUE(!m_shell || !m_shell->isVisible());
}

TEST_F(ChildWindow, OriginIsTheLowerLeftCornerWithYUp) {
    auto* w = new gui::DataWindow(m_shell);
    w->SetSize(QSize(300, 200));
    w->Show();
    const int clientHeight = m_shell->clientArea()->viewport()->height();
    w->SetOrigin(QPoint(10, 20));
    // Qt measures down from the top and Origin up from the bottom, to the window's lower edge. In
    // a client area 500 high, origin y 20 and height 200 put the top at 500 - 20 - 200 = 280.
    EXPECT_EQ(w->childFrame()->pos(), QPoint(10, clientHeight - 20 - 200));
    EXPECT_EQ(w->Origin(), QPoint(10, 20));
    EXPECT_EQ(w->Size(), QSize(300, 200));
}

TEST_F(ChildWindow, ModelessDialogWithGreyedCloseIgnoresEscape) {
    auto* d = new gui::DialogWindow(m_shell, nullptr, false);
    QPointer<QWidget> alive(d);
    d->SetSystemCommandEnabled(gui::SystemCommand::kClose, false);
    d->Show();
    QTest::keyClick(d, Qt::Key_Escape);
    d->close();
    Flush();
    ASSERT_TRUE(alive);
    // Being alive is not enough: a dialog that Escape had merely hidden would pass the check
    // above.
    EXPECT_TRUE(d->isVisible());
    d->Destroy();
    Flush();
    EXPECT_FALSE(alive);
}

}  // namespace

namespace {

// A window whose template is 400 × 300 dialog units (600 × 488 pixels) with a button in its
// lower right corner.
const gui::DialogTemplate kLargeForm = {
    "Large", "Large", 400, 300, {"MS Shell Dlg", 8}, gui::kStyleNone,
    {{100, "PUSHBUTTON", "CERRAR", "&Terminar", 340, 280, 56, 16}}};

// Adds what the tests of following need: a client area of a chosen size, a child opened to fill
// it, and a check that a control can be scrolled into view.
class FollowingChild : public ChildWindow {
protected:
    // The main window with a client area of `room` pixels.
    void SetRoom(const QSize& room) {
        gui::MdiClient* area = m_shell->clientArea();
        // Resizes the main window by what the client area lacks, as the borders and bars around it
        // keep their size. For a room 500 wide, a window of 800 with an area of 780 becomes 800 +
        // 500 - 780 = 520 wide.
        m_shell->resize(m_shell->size() + room - area->size());
        Flush();
    }
    gui::DataWindow* OpenFilling() {
        auto* w = new gui::DataWindow(m_shell, &kLargeForm);
        w->OpenFillingClientArea();
        w->Show();
        Flush();
        return w;
    }
    // Whether every pixel of `control` can be brought into the client area's view by its
    // scroll bars.
    bool Reachable(QWidget* control) {
        gui::MdiClient* area = m_shell->clientArea();
        // Both bars go to their ends, which brings the lower right corner into view. This suits a
        // control placed there, as CERRAR is; one at the upper left could be scrolled out.
        for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
            bar->setValue(bar->maximum());
        }
        Flush();
        // The control's rectangle in viewport coordinates, after scrolling; it must lie inside the
        // viewport as a whole.
        const QRect shown(control->mapTo(area->viewport(), QPoint(0, 0)), control->size());
        return area->viewport()->rect().contains(shown);
    }
};

TEST_F(FollowingChild, OpenedSmallItGrowsWithTheMainWindowAndShrinksBackToItsTemplate) {
    SetRoom(QSize(500, 300));
    gui::DataWindow* w = OpenFilling();
    gui::ChildFrame* frame = w->childFrame();
    // The smallest size the frame may take, measured here while the room is too small. It includes
    // the frame's own borders, hence the "at least" in the checks on the template's size.
    const QSize least = frame->size();
    // Opened in a room smaller than its template: the template's size, with scroll bars.
    EXPECT_GE(least.width(), gui::DluToPixelsX(400));
    EXPECT_GE(least.height(), gui::DluToPixelsY(300));
    gui::MdiClient* area = m_shell->clientArea();
    EXPECT_GT(area->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(Reachable(w->Control(QStringLiteral("CERRAR"))));

    // The main window grows: the child fills the new room, and no scroll bar is needed.
    SetRoom(QSize(1200, 900));
    EXPECT_EQ(frame->geometry(), QRect(QPoint(0, 0), area->viewport()->size()));
    EXPECT_EQ(area->viewport()->size(), QSize(1200, 900));
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(area->verticalScrollBar()->maximum(), 0);

    // It shrinks again: the child shrinks with it down to its template, then scrolls.
    SetRoom(QSize(700, 600));
    // The width is the room's 700 unless the template with its borders needs more.
    EXPECT_EQ(frame->size(), QSize(std::max(700, least.width()), 600));
    SetRoom(QSize(400, 250));
    // A room of 400 × 250 is below the template both ways, so the frame stops at its least size
    // and the button is reached by scrolling.
    EXPECT_EQ(frame->size(), least);
    EXPECT_TRUE(Reachable(w->Control(QStringLiteral("CERRAR"))));
}

TEST_F(FollowingChild, ArrangedWindowsStopFollowing) {
    SetRoom(QSize(1000, 800));
    gui::DataWindow* w = OpenFilling();
    EXPECT_TRUE(w->childFrame()->FollowsArea());
    // Arranging gives the child a size of its own. Following must end with it, or the next resize
    // would undo the arrangement.
    m_shell->Cascade();
    Flush();
    EXPECT_FALSE(w->childFrame()->FollowsArea());
    const QSize arranged = w->childFrame()->size();
    SetRoom(QSize(1300, 900));
    EXPECT_EQ(w->childFrame()->size(), arranged);
}

// Following comes from opening with OpenFillingClientArea; a child given its size with SetSize is
// left alone when the main window grows.
TEST_F(FollowingChild, AWindowOpenedAtItsOwnSizeKeepsIt) {
    gui::DataWindow* w = OpenGreyed();
    const QSize opened = w->childFrame()->size();
    SetRoom(QSize(1300, 900));
    EXPECT_EQ(w->childFrame()->size(), opened);
    EXPECT_FALSE(w->childFrame()->FollowsArea());
}

}  // namespace
