#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where a popup (calculator, calendar) opens beside its edit, in screen pixels: 2 pixels
// below the edit, or above it when there is no room below, or at the bottom of the work area
// when there is room on neither side; its left edge 2 pixels in from the edit's, or its right
// edge 2 pixels in from the edit's right edge when it would pass the work area's right edge.
namespace popup_placement {

// `edit` is the edit's rectangle on the screen, `workArea` the screen's work area.
QPoint Position(const QRect& edit, QSize popup, const QRect& workArea);

// Moves `popup` (a window) next to `edit` within the work area of the edit's screen.
void Place(QWidget* popup, const QWidget* edit);

}  // namespace popup_placement
