/*
 * Lays out the meal types window as data: a grid above a row of three buttons. PCOMIDAS looks the
 * grid up by the name given here, and the button names match its methods.
 */
#include "menus/meal_types/pcomidas_template.h"

namespace {
constexpr gui::FontSpec kButtonFont{"Microsoft Sans Serif", 8};
}  // namespace

const gui::DialogTemplate kPComidas = {
    "pComidas",
    "Descripción de Comidas",
    210,
    196,
    {"MS Shell Dlg", 8},
    gui::kStyleNone,
    {
        {103, "BBROWSER", "BRCOMIDAS", "", 4, 8, 200, 147},
        {101, "PUSHBUTTON", "NUEVO", "&Nuevo", 8, 166, 46, 18, gui::kStyleNone, kButtonFont},
        {102, "PUSHBUTTON", "BORRAR", "&Borrar", 80, 166, 46, 18, gui::kStyleNone, kButtonFont},
        {100, "PUSHBUTTON", "CERRAR", "&Terminar", 152, 166, 46, 18, gui::kStyleNone,
         kButtonFont},
    }};
