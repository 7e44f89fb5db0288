/*
 * Lays out a window from a template and settles where it lives: in an MDI frame when the owner
 * leads to a shell, as a top-level widget when it does not, or inside the parent given to EmbedIn.
 * Show, ApplyFrameFlags and closeEvent branch on m_frame, which is null in the last two cases.
 * Window and frame refer to each other, so the destructor and EmbedIn both detach the frame before
 * they schedule its deletion.
 */
#include "platform/gui/data_window.h"

#include <QCloseEvent>
#include <QMdiArea>

#include "platform/gui/child_frame.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/mdi_client.h"
#include "platform/gui/shell_window.h"

namespace gui {

DataWindow::DataWindow(Window* owner, const DialogTemplate* form)
    : QWidget(nullptr), Window(this, owner) {
    if (form) {
        UseTemplate(*form);
        m_formSize = TemplateSize(*form);
    }
    if (ShellWindow* shell = ShellWindow::Of(owner)) {
        m_frame = new ChildFrame(this);
        m_frame->setWidget(this);
        shell->AddChild(m_frame);
        // A default QSize is invalid, so this runs only with a template; adjustSize then takes the
        // size from sizeHint.
        if (m_formSize.isValid()) m_frame->adjustSize();
        m_frame->hide();
        m_frame->ApplyFlags();
    } else {
        setAttribute(Qt::WA_DeleteOnClose, true);
    }
}

DataWindow::~DataWindow() {
    if (!m_frameDying && m_frame) {  // a dying frame is no longer a ChildFrame to ask
        m_frame->ForgetWindow();
        m_frame->setWidget(nullptr);
        // The frame lives on until the event loop deletes it, so its links to this window have to
        // be cut before this point.
        m_frame->deleteLater();
    }
}

void DataWindow::EmbedIn(QWidget* parent) {
    if (ChildFrame* f = m_frame.data()) {
        // Cleared first, so that anything the detaching calls back into already finds a window
        // without a frame.
        m_frame = nullptr;
        f->ForgetWindow();
        f->setWidget(nullptr);
        f->deleteLater();
    }
    m_embedded = true;
    // The new parent owns the window from here on, so a close must no longer delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setParent(parent, Qt::Widget);
}

QWidget* DataWindow::frame() const {
    if (!m_frameDying && m_frame) return m_frame.data();
    return const_cast<DataWindow*>(this);
}

void DataWindow::Show() {
    if (m_embedded) {
        show();
        return;
    }
    if (m_frame) {
        // The frame's size now is the template's with the frame around it: the least the
        // following keeps.
        if (m_fillArea && !m_placed) m_frame->FollowArea(m_frame->size());
        m_placed = true;
        m_frame->show();
        if (m_frame->isMinimized()) m_frame->showNormal();
        if (QMdiArea* area = m_frame->mdiArea()) area->setActiveSubWindow(m_frame);
        return;
    }
    Window::Show();
}

QSize DataWindow::sizeHint() const {
    return m_formSize.isValid() ? m_formSize : QWidget::sizeHint();
}

void DataWindow::ApplyFrameFlags() {
    if (m_frame) {
        m_frame->ApplyFlags();
        return;
    }
    Window::ApplyFrameFlags();
}

void DataWindow::closeEvent(QCloseEvent* event) {
    // A top-level data window (no shell); inside a frame the frame asks MayClose.
    if (!m_frame && !MayClose()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    if (!m_frame && !m_embedded) RunEnd();
}

}  // namespace gui
