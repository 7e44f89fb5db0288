/*
 * Lays out a dialog as static data: the browser ends at 3 + 325 = 328, above the bottom row that
 * starts at 336 with the search edit and the two buttons, whose names match methods registered for
 * PRECIOS.
 */
#include "purchasing/purchasing_templates.h"

namespace {
constexpr gui::FontSpec kSmall = {"Microsoft Sans Serif", 8};
}  // namespace

const gui::DialogTemplate kPrecios = {
    "Precios",
    "Precios",
    666,
    362,
    {"MS Shell Dlg", 8},
    gui::kStyleNone,
    {
        {100, "FIXEDTEXT", "FIXEDTEXT1", "&Buscar", 8, 339, 48, 13},
        {101, "SINGLELINEEDIT", "BUSCAR", "", 62, 336, 132, 16,
         gui::kStyleBorder | gui::kStyleAutoHScroll, kSmall},
        {102, "BBROWSER", "BRINGREDIENTES", "", 4, 3, 656, 325},
        {107, "PUSHBUTTON", "GUARDAR", "&Guardar", 497, 336, 60, 18, gui::kStyleNone, kSmall},
        {103, "PUSHBUTTON", "CERRAR", "&Terminar", 592, 336, 60, 18, gui::kStyleNone, kSmall},
    },
};
