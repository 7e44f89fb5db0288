#pragma once

#include <QString>

#include "platform/gui/dialog_window.h"

// The backup's modal dialog. It opens saying what "Continuar" will do; "Continuar" shows "Espere un momento mientras se realiza el respaldo" while the
// archive is written, tells the user how it went and ends the dialog. Closing it otherwise
// writes nothing. Its controls are "MENSAJE" (the text) and "CONTINUAR" (the button).
class MENSAJE : public gui::DialogWindow {
    Q_OBJECT
public:
    explicit MENSAJE(gui::Window* oOwner);

    // "Continuar".
    void CONTINUAR();

    // The text the dialog opens with.
    static QString AboutToBackUpText();
    // The text while the archive is written.
    static QString WaitText();
};
