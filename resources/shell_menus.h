#pragma once

#include "platform/gui/menu_table.h"

// The program's two menus with their accelerators and the main window's toolbar.

// "EmptyShellMenu": the main window's menu, its accelerators and its toolbar.
extern const gui::MenuTable kEmptyShellMenu;
// "StandardShellMenu": the menu of the catalogue windows, the general-data window and the
// browse window; no toolbar. Its "Ve&ntana" popup lists the open child windows.
extern const gui::MenuTable kStandardShellMenu;
