#pragma once

#include <QDialog>

#include "platform/gui/window.h"

namespace gui {

// A dialog laid out by a template, modal or modeless, standing over its owner's window (the
// screen's centre when owned by the application). Show() of a modal dialog runs its modal
// loop and returns when it ends (EndDialog, Destroy, or the user closing it); the code that
// showed it then deletes it. A modeless dialog deletes itself when it ends.
class DialogWindow : public QDialog, public Window {
    Q_OBJECT
public:
    DialogWindow(Window* owner, const DialogTemplate* form = nullptr, bool modal = true);
    ~DialogWindow() override;

    bool isModalWindow() const { return m_modal; }
    void Show() override;
    // Ends the dialog as its own buttons do; a modal loop returns `result`.
    void EndDialog(int result = 0);
    void Destroy() override;
    int Result() const { return result(); }

protected:
    QString PlatformClassName() const override { return QStringLiteral("DIALOGWINDOW"); }
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void done(int result) override;

private:
    bool m_modal;
};

}  // namespace gui
