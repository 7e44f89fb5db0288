#pragma once

#include <QPoint>
#include <QSize>

namespace gui {
class Window;
}

// The origin (lower-left corner, y up) that centres a window of size `window` in an area of
// size `area`, raised by `toolBarHeight`: (area/2 - window/2), each half in whole pixels, with
// the centre's y lowered by the toolbar's height. Nothing clamps a window larger than the area.
QPoint CentredOrigin(QSize window, QSize area, int toolBarHeight = 0);

// Centres `window` (its size already set) on its owner, the toolbar's height below the
// owner's middle, or on the screen when it has no owner or belongs to the application object.
void WINCENTRE2(gui::Window* window);

// The origin at which `window` would be centred on its owner (or the screen), without moving
// it and without regard to the owner's toolbar.
QPoint WINCENTRE(gui::Window* window);
