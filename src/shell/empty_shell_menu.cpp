/*
 * Builds the main window's menu by passing the kEmptyShellMenu resource and the owner to
 * gui::Menu.
 */
#include "shell/empty_shell_menu.h"

#include "resources/shell_menus.h"

EMPTYSHELLMENU::EMPTYSHELLMENU(gui::Window* oOwner) : gui::Menu(kEmptyShellMenu, oOwner) {}
