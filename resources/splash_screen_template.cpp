/*
 * Describes the start-up window as constant data: a single picture that starts at the corner.
 */
#include "resources/shell_templates.h"

const gui::DialogTemplate kSplashScreen = {
    "SplashScreen",
    "Talvenora Servicio de Alimentos",
    197,
    201,
    {"MS Shell Dlg", 8},
    gui::kStyleNoTitle,
    {
        {100, "FIXEDBITMAP", "", "SPLASH_BMP", 0, 0, 198, 184},
    },
};
