#pragma once

#include <QWidget>

namespace gui {

class Window;

// Owner alignment: a control registered with a window keeps its place relative to the edges of
// the window's client area when the window is resized. The value says which of its edges
// follow the window's right and bottom edges; 0 (kAlignNone) ends the registration.
enum OwnerAlign : int {
    kAlignNone = 0,
    kAlignX = 1 << 0,       // moves with the right edge (keeps its distance to it)
    kAlignY = 1 << 1,       // moves with the bottom edge
    kAlignWidth = 1 << 2,   // grows and shrinks with the window's width
    kAlignHeight = 1 << 3,  // grows and shrinks with the window's height
};

// Registers `control` (a widget inside `window`) with `alignment`, or drops it for
// kAlignNone. The control's present geometry and the window's present client size are the
// reference from which later resizes of the window move and size it. A control moved or
// resized by other code keeps its new place as the reference.
void AddAlign(Window& window, QWidget* control, int alignment);

// The same for controls that share the height the window gains with others: of the change
// of the window's height, `moveShare` (0 to 1) moves the control down (with kAlignY) and
// `sizeShare` makes it taller (with kAlignHeight). Two grids stacked one above the other may
// take 0.6 and 0.4 of it: the upper grows by 0.6; the lower moves by 0.6 and grows by 0.4.
void AddAlignShared(Window& window, QWidget* control, int alignment, double moveShare,
                    double sizeShare);

// The alignment `control` is registered with in `window`, kAlignNone when it is not.
int AlignmentOf(const Window& window, const QWidget* control);

}  // namespace gui
