#pragma once

#include <utility>
#include <vector>

namespace gui {
class DataWindow;
}

// Windows that show their contents: a catalogue window opens filling the main window's
// client area (never smaller than its template) and its grids take the room it gains, on
// opening and whenever the user resizes or maximises it.
//
// `stacked` names the grids stacked from top to bottom with the part of the gained height
// each takes (the parts add up to 1); `alone` names grids that take the whole room by
// themselves (a list view drawn over the same area as a form view's grids). Every other
// control keeps its place beside the grids: one below the lowest stacked grid (or below an
// alone grid, when none is stacked) moves down with the bottom edge, and also with the
// right edge when it is a push button or stands in the right half; one between two stacked grids
// moves down with the grid above it; one right of every grid moves with the right edge; the
// rest stay where they are.
void GrowGridsWithWindow(gui::DataWindow& window,
                         const std::vector<std::pair<const char*, double>>& stacked,
                         const std::vector<const char*>& alone = {});
