#pragma once

#include "platform/gui/dialog_template.h"

// Dialog templates of the shell's own windows.

// "SplashScreen": the start-up picture, a popup without title bar.
extern const gui::DialogTemplate kSplashScreen;
// "HelpAbout": the About box with the picture and the version line.
extern const gui::DialogTemplate kHelpAbout;
// "Mensaje": the backup's modal dialog with its "Continuar" button.
extern const gui::DialogTemplate kMensaje;
// "PRestaura": the restore dialog with its grid of backup dates.
extern const gui::DialogTemplate kPRestaura;
