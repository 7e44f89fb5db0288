/*
 * Lays out the About box as constant data: a sunken picture on the left, the version line and the
 * default button to its right.
 */
#include "resources/shell_templates.h"

const gui::DialogTemplate kHelpAbout = {
    "HelpAbout",
    "Acerca de Talvenora SA",
    350,
    192,
    {"MS Shell Dlg", 8},
    gui::kStyleNone,
    {
        {101, "PUSHBUTTON", "PUSHBUTTON1", "Aceptar", 256, 169, 53, 15, gui::kStyleDefault},
        {102, "FIXEDBITMAP", "FIXEDBITMAP1", "SPLASH_BMP", 4, 3, 200, 185, gui::kStyleSunken},
        {103, "FIXEDTEXT", "CVERSION", "Versión 1.0", 216, 151, 128, 11, gui::kStyleCentre,
         {"Microsoft Sans Serif", 9, true}},
    },
};
