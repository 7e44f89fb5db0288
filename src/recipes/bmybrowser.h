#pragma once

#include "platform/grid/b_browser.h"

// The recipe list: a grid whose double click on a row opens that recipe, as the window's
// "&Editar" button does (the window's PGUARDAREDITAR).
class BMYBROWSER : public grid::bBrowser {
    Q_OBJECT
public:
    explicit BMYBROWSER(QWidget* parent = nullptr);

    bool CELLDOUBLECLICK() override;
};
