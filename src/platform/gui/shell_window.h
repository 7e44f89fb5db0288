#pragma once

#include <QMainWindow>
#include <QPointer>

#include "platform/gui/window.h"

class QLabel;
class QMdiSubWindow;
class QTimer;
class QToolBar;

namespace gui {

class ChildFrame;
class MdiClient;

// The MDI main window: a client area holding the child windows, a menu bar that shows the
// active child's menu (and accelerators) while it has one and the main window's own menu
// otherwise, the toolbar of the main window's menu, and a status bar with an optional clock.
// Ending it ends the program's event loop (App::Exec). It deletes itself when it closes.
class ShellWindow : public QMainWindow, public Window {
    Q_OBJECT
public:
    explicit ShellWindow(Window* owner = nullptr);
    ~ShellWindow() override;

    MdiClient* clientArea() const { return m_client; }
    // The shell that hosts `w`'s MDI children: the first shell window up `w`'s owner chain
    // (`w` itself included), else the application's main window; nullptr when none.
    static ShellWindow* Of(Window* w);

    // The child window that is active, or nullptr.
    Window* ActiveChild() const;
    QList<Window*> Children() const;
    // Puts a child window's frame into the client area (used by DataWindow).
    void AddChild(ChildFrame* frame);

    // Asks every child window whether it may end now (Window::QueryClose, also of a child whose
    // Close is greyed): the active child first, then the others from the top. A child with
    // unsaved edits asks the user what to do with them. False at the first refusal; the
    // children asked before it stay open as they are. The end of the main window asks this
    // first, so every way out of the program (its close box, the window manager's Alt+F4,
    // an exit command) keeps the program when a child refuses.
    bool ChildrenMayEnd();

    void Cascade();
    void Tile();
    void ArrangeIcons();

    // Turns the status bar on, with a clock of the time of day when `clock` is true.
    void EnableStatusBar(bool clock);
    QString StatusText() const;
    // Shows `time` in the clock (the clock's timer calls this every second).
    void UpdateClock(const QTime& time);
    QString ClockText() const;

    QToolBar* toolBar() const { return m_toolBar; }
    int ToolBarHeight() const override;

    // Shows the menu and accelerators of the active child, or the main window's own.
    void UpdateMenus();
    // The menu now shown in the menu bar.
    Menu* shownMenu() const { return m_shownMenu; }

Q_SIGNALS:
    // The main window has ended (closed or destroyed).
    void ended();
    // A child window has been put into the client area.
    void childAdded(QWidget* child);

protected:
    QString PlatformClassName() const override { return QStringLiteral("SHELLWINDOW"); }
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildToolBar();

    MdiClient* m_client;
    Menu* m_shownMenu = nullptr;
    QToolBar* m_toolBar = nullptr;
    const Menu* m_toolBarMenu = nullptr;
    QLabel* m_clock = nullptr;
    QTimer* m_clockTimer = nullptr;
    bool m_ending = false;
};

}  // namespace gui
