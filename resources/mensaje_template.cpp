/*
 * Lays out the backup dialog as constant data: a centred message above one button, each naming its
 * own font besides the dialog's 8-point one.
 */
#include "resources/shell_templates.h"

const gui::DialogTemplate kMensaje = {
    "Mensaje",
    "Respaldo de la Información",
    252,
    78,
    {"MS Shell Dlg", 8},
    gui::kStyleNone,
    {
        {100, "FIXEDTEXT", "MENSAJE", "Espere un momento mientras se realiza el respaldo", 12,
         11, 232, 33, gui::kStyleCentre, {"Microsoft Sans Serif", 14}},
        {101, "PUSHBUTTON", "CONTINUAR", "Continuar", 66, 53, 122, 17, gui::kStyleNone,
         {"Microsoft Sans Serif", 12, true}},
    },
};
