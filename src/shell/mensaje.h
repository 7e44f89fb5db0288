#pragma once

#include "platform/gui/dialog_window.h"

// The backup's modal dialog: a waiting text and "Continuar", which writes the day's archive
// of the data folder, tells the user how it went and ends the dialog. Closing it otherwise
// writes nothing. Its controls are "MENSAJE" (the text) and "CONTINUAR" (the button).
class MENSAJE : public gui::DialogWindow {
    Q_OBJECT
public:
    explicit MENSAJE(gui::Window* oOwner);

    // "Continuar".
    void CONTINUAR();
};
