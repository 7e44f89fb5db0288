/*
 * Computes the origin that centres a window on its owner, or on the primary screen without one;
 * WINCENTRE2 applies it and WINCENTRE only returns it.
 */
#include "shell/window_centring.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/gui/window.h"

namespace {

QSize ScreenSize() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

QSize AreaOf(const gui::Window* window) {
    const gui::Window* owner = window->owner();
    return owner ? owner->Size() : ScreenSize();
}

}  // namespace

QPoint CentredOrigin(QSize window, QSize area, int toolBarHeight) {
    const int centreX = area.width() / 2;
    const int centreY = area.height() / 2 - toolBarHeight;
    // Each half is cut separately: a 301 x 200 window in 800 x 600 with a toolbar of 30 gets x 400
    // - 150 = 250 and y 270 - 100 = 170.
    return QPoint(centreX - window.width() / 2, centreY - window.height() / 2);
}

void WINCENTRE2(gui::Window* window) {
    if (!window) return;
    const gui::Window* owner = window->owner();
    window->SetOrigin(
        CentredOrigin(window->Size(), AreaOf(window), owner ? owner->ToolBarHeight() : 0));
}

QPoint WINCENTRE(gui::Window* window) {
    if (!window) return QPoint();
    return CentredOrigin(window->Size(), AreaOf(window), 0);
}
