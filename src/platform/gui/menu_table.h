#pragma once

#include <vector>

// Menus, accelerators and toolbars as tables (texts are UTF-8). Written by the program in
// resources/ and turned into a gui::Menu.
namespace gui {

// A menu item. A null caption makes a separator. The caption carries its "&" mnemonic and,
// after a tab, the accelerator text shown at the right ("&Open\tCTRL+O").
struct MenuItemSpec {
    int id = 0;
    const char* caption = nullptr;
    const char* command = nullptr;     // the command name the item sends
    const char* statusText = nullptr;  // shown in the status bar while highlighted
};

// A popup heading with its items. The window-list popup lists the shell's open child
// windows below its items; picking one activates it.
struct MenuPopupSpec {
    const char* caption = nullptr;
    const char* name = nullptr;
    std::vector<MenuItemSpec> items;
    const char* statusText = nullptr;
    bool windowList = false;
};

// An accelerator: a key sequence in Qt's portable text ("Ctrl+R", "Alt+F4") and the id of
// the menu item whose command it sends.
struct AcceleratorSpec {
    const char* keys = nullptr;
    int itemId = 0;
};

// A toolbar button: an image number of the standard strip, the id of the menu item whose
// command it sends (0 makes a separator), a title and a tip.
struct ToolBarButtonSpec {
    int image = 0;
    int itemId = 0;
    const char* title = nullptr;
    const char* tip = nullptr;
};

struct MenuTable {
    const char* name = nullptr;
    std::vector<MenuPopupSpec> popups;
    std::vector<AcceleratorSpec> accelerators;
    std::vector<ToolBarButtonSpec> toolBar;
};

}  // namespace gui
