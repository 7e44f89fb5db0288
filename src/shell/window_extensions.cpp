/*
 * Small helpers around windows: a modal memo dialog, centring on the screen and an immediate
 * repaint.
 */
#include "shell/window_extensions.h"

#include <memory>

#include <QGuiApplication>
#include <QScreen>

#include "platform/gui/data_window.h"
#include "platform/gui/dialog_window.h"
#include "shell/memowin.h"

gui::DataWindow* OPENMEMOWIN(gui::DataWindow* window, gui::Window* owner, const QString& text,
                             const QString& caption, uint16_t fieldPosition) {
    // A modal dialog is deleted by whoever showed it.
    auto dialog = std::make_unique<MEMOWIN>(owner, text, caption, fieldPosition);
    dialog->Show();
    return window;
}

QPoint DesktopCentredTopLeft(QSize window, const QRect& desktop) {
    // Adding the desktop's own corner keeps this right for a screen that does not start at 0,0. A
    // width of 401 on 1920 gives 1519 / 2 = 759.
    return QPoint(desktop.x() + (desktop.width() - window.width()) / 2,
                  desktop.y() + (desktop.height() - window.height()) / 2);
}

bool CENTER(gui::DialogWindow* dialog) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a dialog or a screen nothing moves, and the result is still true.
    if (!dialog || !screen) return true;
    dialog->move(DesktopCentredTopLeft(dialog->frameGeometry().size(), screen->geometry()));
    return true;
}

gui::Window* FORCEPAINT(gui::Window* window) {
    if (window) window->widget()->repaint();
    return window;
}
