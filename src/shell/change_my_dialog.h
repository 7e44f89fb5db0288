#pragma once

namespace gui {
class Window;
}

// Greys commands of a window's system menu: Close when lNoClose (its close box greys with it,
// and Ctrl+F4 and every close request are refused: the window then ends only through its own
// terminate button, or with the main window), Minimise and Maximise when asked, dropping their
// title-bar buttons. No window: nothing happens.
void CHANGEMYDIALOG(gui::Window* oWindow, bool lNoClose = false, bool lNoMinimise = false,
                    bool lNoMaximise = false);
