#pragma once

#include "platform/gui/dialog_window.h"

// The About box: the program's picture, "Aceptar" and the version line, shown modally.
class HELPABOUT : public gui::DialogWindow {
    Q_OBJECT
public:
    explicit HELPABOUT(gui::Window* oOwner);

    // Fills the version line from the program files in the current folder.
    void POSTINIT();
    // "Aceptar": ends the dialog.
    void PUSHBUTTON1();
};
