/*
 * Lays out the report selection window. SELREPORTE finds the list by its name here, and the button
 * names equal the methods it declares.
 */
#include "reports/selreporte.h"

const gui::DialogTemplate kReportes = {
    "_Reportes",
    "Selección de Reportes",
    225,
    151,
    {"MS Sans Serif", 8},
    gui::kStyleNone,
    {
        {100, "LISTBOX", "SELREPTE", "", 16, 11, 193, 105,
         gui::kStyleSort | gui::kStyleVScroll | gui::kStyleBorder},
        {101, "PUSHBUTTON", "PBIMPRIME", "&Seleccionar", 43, 129, 53, 13},
        {102, "PUSHBUTTON", "PBSALIDA", "&Terminar", 126, 129, 53, 13},
    },
};
