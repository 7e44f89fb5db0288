/*
 * Builds the child windows' menu from the resource kStandardShellMenu.
 */
#include "shell/standard_shell_menu.h"

#include "resources/shell_menus.h"

STANDARDSHELLMENU::STANDARDSHELLMENU(gui::Window* oOwner)
    : gui::Menu(kStandardShellMenu, oOwner) {}
