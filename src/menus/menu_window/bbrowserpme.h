#pragma once

#include "platform/grid/b_browser.h"

// The grid of the meal, summary and report pages: when it loses the focus it commits its
// row table, so that a value still being typed reaches its row.
class BBROWSERPME : public grid::bBrowser {
    Q_OBJECT
public:
    explicit BBROWSERPME(QWidget* parent = nullptr) : grid::bBrowser(parent) {}

    void FOCUSCHANGE(bool gained) override;
};

// The look of the menus' read-only nutrient tables (the menu list and the summary page):
// captions and cells centred, captions of two lines, the first two columns frozen.
void ShowAsNutrientTable(grid::bBrowser& grid);
