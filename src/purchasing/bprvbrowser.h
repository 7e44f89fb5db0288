#pragma once

#include "platform/grid/b_browser.h"

// The supplier window's list: a grid whose double click opens the row in the form (the
// window's PEDITAR) after the grid's own handling.
class BPRVBROWSER : public grid::bBrowser {
    Q_OBJECT
public:
    explicit BPRVBROWSER(QWidget* parent = nullptr) : grid::bBrowser(parent) {}

    bool CELLDOUBLECLICK() override;
};
