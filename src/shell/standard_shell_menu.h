#pragma once

#include "platform/gui/menu.h"

// The menu of the child windows: the catalogue commands (answered by the main window), the
// window list with the arrange commands, and About.
class STANDARDSHELLMENU : public gui::Menu {
    Q_OBJECT
public:
    explicit STANDARDSHELLMENU(gui::Window* oOwner = nullptr);
};
