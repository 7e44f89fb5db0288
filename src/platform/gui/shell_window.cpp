/*
 * Runs the main window around an MDI area that holds the child windows. Activating a child or
 * destroying its frame leads to UpdateMenus, which puts the active child's menu and accelerators
 * in place, or the shell's own when the child has none, while the toolbar follows the shell's menu
 * alone. Closing asks the shell first and then the children, and goes ahead only when none of them
 * refuses.
 */
#include "platform/gui/shell_window.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QSet>
#include <QStatusBar>
#include <QStyle>
#include <QTime>
#include <QTimer>
#include <QToolBar>

#include "platform/gui/app.h"
#include "platform/gui/child_frame.h"
#include "platform/gui/control_kinds.h"
#include "platform/gui/mdi_client.h"
#include "platform/gui/menu.h"

namespace gui {

ShellWindow::ShellWindow(Window* owner) : QMainWindow(nullptr), Window(this, owner) {
    // Qt deletes the window after an accepted close, so it must be created with new.
    setAttribute(Qt::WA_DeleteOnClose, true);
    m_client = new MdiClient(this);
    m_client->setObjectName(QStringLiteral("MdiClient"));
    setCentralWidget(m_client);
    connect(m_client, &QMdiArea::subWindowActivated, this, [this] { UpdateMenus(); });
}

ShellWindow::~ShellWindow() {
    // Deleting the children activates the others one by one; the menus are going too.
    m_ending = true;
    // The client is deleted by the base class destructors, when this part of the object is already
    // gone and the activation handler must no longer run.
    disconnect(m_client, nullptr, this, nullptr);
    // Children end with the main window, whatever their system menu says.
    for (Window* child : Children()) child->m_forcedClose = true;
}

// Climbs the owners starting at `w` itself. The set of visited windows ends the walk if owners
// form a loop. With no shell on the way, or a null `w`, the application's main window is the
// answer.
ShellWindow* ShellWindow::Of(Window* w) {
    QSet<Window*> seen;
    for (Window* o = w; o && !seen.contains(o); o = o->owner()) {
        seen.insert(o);
        if (auto* shell = dynamic_cast<ShellWindow*>(o)) return shell;
    }
    App* app = App::Instance();
    return app ? app->mainWindow() : nullptr;
}

Window* ShellWindow::ActiveChild() const {
    auto* frame = qobject_cast<ChildFrame*>(m_client->activeSubWindow());
    return frame ? frame->window() : nullptr;
}

QList<Window*> ShellWindow::Children() const {
    QList<Window*> result;
    // Creation order does not change with activation, so a child's number in the window list does
    // not jump when another child is activated.
    for (QMdiSubWindow* sub : m_client->subWindowList(QMdiArea::CreationOrder)) {
        auto* frame = qobject_cast<ChildFrame*>(sub);
        if (frame && frame->window()) result.append(frame->window());
    }
    return result;
}

void ShellWindow::AddChild(ChildFrame* frame) {
    m_client->addSubWindow(frame);
    if (frame->window()) Q_EMIT childAdded(frame->window()->widget());
    // Queued, so the menus are updated from the event loop, once the frame's destructor has
    // finished.
    connect(frame, &QObject::destroyed, this, [this] { UpdateMenus(); }, Qt::QueuedConnection);
}

// Only asks and closes nothing itself, so after a refusal the children already asked are not
// closed by it. The active child comes first, then the others from the top down: stacked A, B, C
// from the bottom with B active, the order is B, C, A.
bool ShellWindow::ChildrenMayEnd() {
    QList<QMdiSubWindow*> frames = m_client->subWindowList(QMdiArea::StackingOrder);
    std::reverse(frames.begin(), frames.end());
    if (QMdiSubWindow* active = m_client->activeSubWindow()) {
        frames.removeOne(active);
        frames.prepend(active);
    }
    // QueryClose may delete frames, so the list holds QPointers that turn null. Subwindows that
    // are no ChildFrame enter as null and are skipped as well.
    QList<QPointer<ChildFrame>> asked;
    for (QMdiSubWindow* sub : frames) asked.append(qobject_cast<ChildFrame*>(sub));
    for (const QPointer<ChildFrame>& frame : asked) {
        // A question may have ended a window meanwhile (a save that closes it).
        if (!frame || !frame->window() || frame->window()->HasEnded()) continue;
        if (!frame->window()->QueryClose()) return false;
    }
    return true;
}

void ShellWindow::Cascade() { m_client->cascadeSubWindows(); }

void ShellWindow::Tile() { m_client->tileSubWindows(); }

void ShellWindow::ArrangeIcons() {
    // Line the minimised children up along the bottom of the client area.
    int x = 0;
    const int bottom = m_client->viewport()->height();
    for (QMdiSubWindow* sub : m_client->subWindowList(QMdiArea::CreationOrder)) {
        if (!sub->isMinimized()) continue;
        sub->move(x, bottom - sub->height());
        x += sub->width();
    }
}

void ShellWindow::EnableStatusBar(bool clock) {
    statusBar()->show();
    // The clock is created once; a later call without `clock` leaves it running.
    if (clock && !m_clock) {
        m_clock = new QLabel(this);
        m_clock->setObjectName(QStringLiteral("Clock"));
        statusBar()->addPermanentWidget(m_clock);
        m_clockTimer = new QTimer(this);
        connect(m_clockTimer, &QTimer::timeout, this,
                [this] { UpdateClock(QTime::currentTime()); });
        m_clockTimer->start(1000);
        // Fills the label at once, as the timer first fires after a second.
        UpdateClock(QTime::currentTime());
    }
}

QString ShellWindow::StatusText() const { return statusBar()->currentMessage(); }

void ShellWindow::UpdateClock(const QTime& time) {
    if (m_clock) m_clock->setText(time.toString(QStringLiteral("HH:mm:ss")));
}

QString ShellWindow::ClockText() const { return m_clock ? m_clock->text() : QString(); }

int ShellWindow::ToolBarHeight() const {
    // isVisible is also false while the shell itself is not shown, so the height is 0 until then.
    return m_toolBar && m_toolBar->isVisible() ? m_toolBar->height() : 0;
}

void ShellWindow::UpdateMenus() {
    if (m_ending) return;
    Window* active = ActiveChild();
    Menu* wanted = active && active->menu() ? active->menu() : menu();
    // Done ahead of the early return below, since the shell's menu can change while the shown menu
    // stays the same.
    if (menu() && m_toolBarMenu != menu()) BuildToolBar();
    if (wanted == m_shownMenu) return;
    if (m_shownMenu) {
        // Left in place, the old menu's shortcuts would go on firing beside the new ones.
        for (QAction* a : m_shownMenu->accelerators()) removeAction(a);
    }
    // This takes the popups off the bar without deleting them; they belong to their Menu and can
    // be shown again.
    menuBar()->clear();
    m_shownMenu = wanted;
    if (!wanted) return;
    for (QMenu* popup : wanted->popups()) menuBar()->addMenu(popup);
    addActions(wanted->accelerators());
    connect(wanted, &QObject::destroyed, this,
            [this, wanted] {
                // Keeps a dead menu from being used at the next switch. The comparison matters
                // because another menu may have taken its place by then.
                if (m_shownMenu == wanted) m_shownMenu = nullptr;
            });
}

namespace {

// The toolbar's pictures: image n of the standard strip is the picture resource
// "TOOLBAR_<n>" when the program ships one; otherwise the number picks from Qt's standard
// icons.
QIcon ToolBarImage(int image) {
    const QPixmap own = LoadImageResource(QStringLiteral("TOOLBAR_%1").arg(image));
    if (!own.isNull()) return QIcon(own);
    static const QStyle::StandardPixmap kIcons[] = {
        QStyle::SP_FileIcon,          QStyle::SP_DirIcon,           QStyle::SP_DriveHDIcon,
        QStyle::SP_FileDialogDetailedView, QStyle::SP_FileDialogListView,
        QStyle::SP_DialogSaveButton,  QStyle::SP_ComputerIcon,      QStyle::SP_DesktopIcon,
    };
    const int n = int(sizeof(kIcons) / sizeof(kIcons[0]));
    // The double remainder keeps the index in range for any number: with 8 icons, 10 gives 2 and
    // -1 gives 7.
    return QApplication::style()->standardIcon(kIcons[((image % n) + n) % n]);
}

}  // namespace

void ShellWindow::BuildToolBar() {
    delete m_toolBar;
    m_toolBar = nullptr;
    // Recorded before the return below, so a menu without buttons is not tried again at every
    // UpdateMenus.
    m_toolBarMenu = menu();
    if (!menu() || menu()->table().toolBar.empty()) return;
    m_toolBar = addToolBar(QString());
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Menu* shellMenu = menu();
    for (const ToolBarButtonSpec& button : shellMenu->table().toolBar) {
        if (button.itemId == 0) {
            m_toolBar->addSeparator();
            continue;
        }
        QAction* a = m_toolBar->addAction(ToolBarImage(button.image),
                                          QString::fromUtf8(button.title ? button.title : ""));
        a->setToolTip(QString::fromUtf8(button.tip ? button.tip : ""));
        const int id = button.itemId;
        // With the menu as context the connection ends when the menu does, so the captured pointer
        // is not used after that.
        connect(a, &QAction::triggered, shellMenu, [shellMenu, id] { shellMenu->Choose(id); });
    }
}

void ShellWindow::closeEvent(QCloseEvent* event) {
    if (!MayClose() || !ChildrenMayEnd()) {
        event->ignore();
        return;
    }
    // Set only once every question is answered with yes; a refused close leaves the children
    // unmarked.
    for (Window* child : Children()) child->m_forcedClose = true;
    QMainWindow::closeEvent(event);
    // The object still exists here, because Qt defers the deletion on close to the event loop.
    RunEnd();
    Q_EMIT ended();
}

}  // namespace gui
