/*
 * Lays out the restore dialog as constant data: a heading, the date grid and two buttons side by
 * side. Seleccionar carries the default style, Cancelar does not.
 */
#include "resources/shell_templates.h"

const gui::DialogTemplate kPRestaura = {
    "PRestaura",
    "Restaura la información",
    195,
    166,
    {"MS Shell Dlg", 8},
    gui::kStyleNone,
    {
        {100, "BBROWSER", "BRFECHAS", "", 16, 36, 160, 87, gui::kStyleNone, {}},
        {101, "FIXEDTEXT", "FIXEDTEXT1", "Seleccione la fecha que desea restaurar", 16, 3, 160,
         26, gui::kStyleCentre, {"Microsoft Sans Serif", 10, true}},
        {102, "PUSHBUTTON", "SELECCIONAR", "Seleccionar", 104, 136, 74, 17, gui::kStyleDefault, {}},
        {103, "PUSHBUTTON", "CANCELAR", "&Cancelar", 16, 136, 74, 17, gui::kStyleNone, {}},
    },
};
