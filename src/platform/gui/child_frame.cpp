#include "platform/gui/child_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMenu>
#include <QResizeEvent>
#include <QScrollBar>

#include "platform/gui/window.h"

namespace gui {

ChildFrame::ChildFrame(Window* window) : m_window(window) {
    setAttribute(Qt::WA_DeleteOnClose, true);
    setOption(QMdiSubWindow::RubberBandResize, false);
}

ChildFrame::~ChildFrame() {
    // The end of the program deletes frames without closing them.
    if (m_window) {
        m_window->RunEnd();
        m_window->m_frameDying = true;
    }
}

void ChildFrame::ApplyFlags() {
    if (!m_window) return;
    const bool close = m_window->IsSystemCommandEnabled(SystemCommand::kClose);
    const bool minimise = m_window->IsSystemCommandEnabled(SystemCommand::kMinimise);
    const bool maximise = m_window->IsSystemCommandEnabled(SystemCommand::kMaximise);
    // The frame's system menu lists Restore, Move, Size, Minimise, Maximise, Stay on top, a
    // separator and Close (the action that carries the Ctrl+F4 shortcut).
    if (QMenu* menu = systemMenu()) {
        QList<QAction*> commands;
        QAction* closeAction = nullptr;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator()) continue;
            commands.append(a);
            if (a->shortcut().matches(QKeySequence::Close) != QKeySequence::NoMatch) {
                closeAction = a;
            }
        }
        if (!closeAction && !commands.isEmpty()) closeAction = commands.last();
        if (closeAction) closeAction->setEnabled(close);
        if (commands.size() > 4) {
            commands[3]->setEnabled(minimise);
            commands[4]->setEnabled(maximise);
        }
    }
    const quint32 style = m_window->Style();
    Qt::WindowFlags flags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint;
    flags.setFlag(Qt::WindowMinimizeButtonHint, minimise && (style & Window::kMinimizeBox));
    flags.setFlag(Qt::WindowMaximizeButtonHint, maximise && (style & Window::kMaximizeBox));
    flags.setFlag(Qt::WindowCloseButtonHint, close);
    if (flags != windowFlags()) {
        const bool visible = isVisible();
        setWindowFlags(flags);
        if (visible) show();
    }
}

void ChildFrame::FollowArea(const QSize& least) {
    m_follows = true;
    m_least = least;
    if (QMdiArea* area = mdiArea()) {
        Refollow(area->viewport()->size(), QPoint(-area->horizontalScrollBar()->value(),
                                                  -area->verticalScrollBar()->value()));
    }
}

void ChildFrame::Refollow(const QSize& room, const QPoint& origin) {
    if (!m_follows || isMaximized() || isMinimized()) return;
    m_followedSize = room.expandedTo(m_least);
    setGeometry(QRect(origin, m_followedSize));
}

void ChildFrame::resizeEvent(QResizeEvent* event) {
    QMdiSubWindow::resizeEvent(event);
    // Any other size than the one the following gave (a drag of the border, cascade, tile,
    // maximise) leaves the frame where the user put it.
    if (m_follows && event->size() != m_followedSize) m_follows = false;
}

void ChildFrame::closeEvent(QCloseEvent* event) {
    if (m_window && !m_window->MayClose()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
    if (event->isAccepted() && m_window) m_window->RunEnd();
}

}  // namespace gui
