/*
 * Registers how each control of a window follows its resizing, then opens the window filling the
 * client area. It first collects the grids and works out each stacked grid's share of the added
 * height. The other controls are then classed by where they stand relative to those grids, using
 * the template's geometry before any growth.
 */
#include "shell/window_layout.h"

#include <algorithm>

#include <QPushButton>
#include <QWidget>

#include "platform/gui/data_window.h"
#include "platform/gui/owner_alignment.h"

namespace {

struct Band {
    QWidget* grid;
    double share;
    double above;  // the parts of the grids above it
};

}  // namespace

void GrowGridsWithWindow(gui::DataWindow& window,
                         const std::vector<std::pair<const char*, double>>& stacked,
                         const std::vector<const char*>& alone) {
    std::vector<Band> bands;
    for (const auto& [name, share] : stacked) {
        // A name without a control is skipped.
        if (QWidget* g = window.Control(QString::fromUtf8(name))) bands.push_back({g, share, 0});
    }
    // The running sum below needs the order on screen, whatever order the caller named the grids
    // in. Shares of 0.5, 0.3 and 0.2 give 0, 0.5 and 0.8 for above.
    std::sort(bands.begin(), bands.end(),
              [](const Band& a, const Band& b) { return a.grid->y() < b.grid->y(); });
    double above = 0;
    for (Band& b : bands) {
        b.above = above;
        above += b.share;
    }
    std::vector<QWidget*> grids;
    for (const Band& b : bands) grids.push_back(b.grid);
    for (const char* name : alone) {
        if (QWidget* g = window.Control(QString::fromUtf8(name))) grids.push_back(g);
    }
    if (grids.empty()) return;
    int lowest = 0;
    int rightmost = 0;
    for (QWidget* g : grids) {
        lowest = std::max(lowest, g->geometry().bottom());
        rightmost = std::max(rightmost, g->geometry().right());
    }
    // Stacked grids decide what counts as the bottom row, even if a grid in alone reaches lower.
    if (!bands.empty()) lowest = bands.back().grid->geometry().bottom();

    const int across = gui::kAlignWidth | gui::kAlignHeight;
    for (const Band& b : bands) {
        // The top grid has nothing growing above it, so it only stretches; the others also move
        // down.
        gui::AddAlignShared(window, b.grid, across | (b.above > 0 ? gui::kAlignY : 0), b.above,
                            b.share);
    }
    for (const char* name : alone) {
        gui::AddAlign(window, window.Control(QString::fromUtf8(name)), across);
    }
    QWidget* canvas = window.widget();
    const int middle = canvas->width() / 2;
    const QList<QWidget*> controls = canvas->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* c : controls) {
        if (std::find(grids.begin(), grids.end(), c) != grids.end()) continue;
        if (c->objectName().isEmpty()) continue;  // not one of the template's controls
        const QRect r = c->geometry();
        int alignment = gui::kAlignNone;
        double moveShare = 1.0;
        // Being below is tested first, so a control both below and right of the grids counts as
        // bottom row.
        if (r.top() > lowest) {
            // The buttons of the bottom row keep together at the right; the search edit and
            // its label stay at the left.
            const bool right = qobject_cast<QPushButton*>(c) != nullptr || r.left() > middle;
            alignment = gui::kAlignY | (right ? gui::kAlignX : 0);
        } else if (r.left() > rightmost) {
            alignment = gui::kAlignX;
        } else if (!bands.empty() && r.top() > bands.front().grid->geometry().bottom()) {
            // Between two stacked grids: down with the one above it.
            for (const Band& b : bands) {
                // The last grid above the control wins. With shares 0.5, 0.3 and 0.2, a control
                // between the second and third moves by 0.8 of the added height.
                if (r.top() > b.grid->geometry().bottom()) moveShare = b.above + b.share;
            }
            alignment = gui::kAlignY;
        }
        if (alignment != gui::kAlignNone) {
            gui::AddAlignShared(window, c, alignment, moveShare, 1.0);
        }
    }
    // Opening already enlarges the window, so the alignments must be registered before it.
    window.OpenFillingClientArea();
}
