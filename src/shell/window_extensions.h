#pragma once

#include <cstdint>

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace gui {
class DataWindow;
class DialogWindow;
class Window;
}  // namespace gui

// Methods the program adds to the window layer's classes, written as free functions that take
// the window. No command of the program calls them today.

// DATAWINDOW:OPENMEMOWIN: opens the modal memo dialog (MEMOWIN) owned by `owner` (not by
// `window` itself) on `text` with `caption`, saving into field `fieldPosition` of the owner's
// server, and returns when it has closed. Returns `window`.
gui::DataWindow* OPENMEMOWIN(gui::DataWindow* window, gui::Window* owner, const QString& text,
                             const QString& caption, uint16_t fieldPosition);

// The top-left corner that centres a window of outer size `window` on `desktop`: half the
// difference on each axis, remainders dropped.
QPoint DesktopCentredTopLeft(QSize window, const QRect& desktop);

// DIALOGWINDOW:CENTER: moves the dialog, frame included and size unchanged, to the middle of
// the desktop (the primary screen). Returns true.
bool CENTER(gui::DialogWindow* dialog);

// WINDOW:FORCEPAINT: paints the window now rather than when the event loop comes round.
// Returns `window`.
gui::Window* FORCEPAINT(gui::Window* window);
