/*
 * Runs template dialogs modally, with Show blocking in exec, or modelessly, with a close deleting
 * them. Closing by the user has to pass MayClose in closeEvent or reject; done then finishes the
 * dialog and calls RunEnd.
 */
#include "platform/gui/dialog_window.h"

#include <QCloseEvent>

#include "platform/gui/dialog_template.h"

namespace gui {

namespace {

QWidget* ScreenParent(Window* owner) {
    return owner ? owner->widget()->window() : nullptr;
}

}  // namespace

DialogWindow::DialogWindow(Window* owner, const DialogTemplate* form, bool modal)
    : QDialog(ScreenParent(owner)), Window(this, owner), m_modal(modal) {
    setModal(modal);
    // A modal dialog must outlive exec, because its caller still reads the result and deletes it.
    if (!modal) setAttribute(Qt::WA_DeleteOnClose, true);
    if (form) {
        UseTemplate(*form);
        setFixedSize(TemplateSize(*form));
        if (form->style & kStyleNoTitle) {
            // Replacing the flags hides a visible window, so this belongs here, before the first
            // Show.
            setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
        }
    }
}

DialogWindow::~DialogWindow() = default;

void DialogWindow::Show() {
    if (m_modal) {
        exec();
        return;
    }
    Window::Show();
}

void DialogWindow::EndDialog(int result) {
    m_forcedClose = true;
    done(result);
    if (!m_modal) close();
}

void DialogWindow::Destroy() {
    // Ending the modal loop is enough here: Show returns and the caller does the deleting.
    if (m_modal) {
        EndDialog(0);
        return;
    }
    Window::Destroy();
}

void DialogWindow::closeEvent(QCloseEvent* event) {
    if (!MayClose()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void DialogWindow::done(int result) {
    QDialog::done(result);
    // Comes last, when QDialog has already stored the result and hidden the dialog.
    RunEnd();
}

void DialogWindow::reject() {
    // Escape and the close box of a dialog whose Close is greyed do nothing.
    if (!MayClose()) return;
    QDialog::reject();
}

}  // namespace gui
