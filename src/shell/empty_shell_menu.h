#pragma once

#include "platform/gui/menu.h"

// The main window's menu with its accelerators and toolbar.
class EMPTYSHELLMENU : public gui::Menu {
    Q_OBJECT
public:
    explicit EMPTYSHELLMENU(gui::Window* oOwner = nullptr);
};
