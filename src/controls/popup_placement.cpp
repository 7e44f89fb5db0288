/*
 * Puts a popup just below its edit, or above it when the space below is too small. Place collects
 * the rectangles in global coordinates, and Position only calculates.
 */
#include "controls/popup_placement.h"

#include <QScreen>
#include <QWidget>

namespace popup_placement {

QPoint Position(const QRect& edit, QSize popup, const QRect& workArea) {
    // Edges as the window system counts them: right and bottom just outside the rectangle.
    const int top = edit.top();
    const int bottom = edit.top() + edit.height();
    const int left = edit.left();
    const int right = edit.left() + edit.width();
    const int areaTop = workArea.top();
    const int areaBottom = workArea.top() + workArea.height();
    const int areaRight = workArea.left() + workArea.width();
    const int h = popup.height();
    const int w = popup.width();
    int y;
    // With an edit at 700, 20 high, a popup 200 high and the area ending at 768, 922 is too far
    // down, so y becomes 498.
    if (bottom + 2 + h > areaBottom) {
        y = top - 2 - h;
        // Fitting neither way, the popup ends above the area's bottom by the edit's height plus 2.
        if (top - 2 - h < areaTop) y = areaBottom - 2 - edit.height() - h;
    } else {
        y = top + 2 + edit.height();
    }
    const int x = right - 2 + w > areaRight ? right - 2 - w : left + 2;
    return QPoint(x, y);
}

void Place(QWidget* popup, const QWidget* edit) {
    const QRect onScreen(edit->mapToGlobal(QPoint(0, 0)), edit->size());
    const QScreen* screen = edit->screen();
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    popup->move(Position(onScreen, popup->size(), area));
}

}  // namespace popup_placement
