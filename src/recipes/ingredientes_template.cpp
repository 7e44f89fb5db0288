/*
 * Lays out the ingredient window as data: the grid fills the upper part, and the search label, its
 * edit and two buttons share the row below. The window class finds its controls by these names.
 */
#include "recipes/ingredientes_template.h"

namespace {
constexpr gui::FontSpec kSans8{"Microsoft Sans Serif", 8};
}

const gui::DialogTemplate kIngredientesTemplate = {
    "Ingredientes", "Catálogo de Ingredientes", 552, 330, {"MS Shell Dlg", 8}, gui::kStyleNone,
    {
        {100, "FIXEDTEXT", "FIXEDTEXT1", "&Buscar", 60, 310, 48, 13},
        {101, "SINGLELINEEDIT", "BUSCAR", "", 114, 306, 132, 17,
         gui::kStyleBorder | gui::kStyleAutoHScroll, kSans8},
        {102, "BBROWSER", "BRINGREDIENTES", "", 6, 5, 540, 294},
        {103, "PUSHBUTTON", "CERRAR", "&Terminar", 432, 304, 60, 19, gui::kStyleNone, kSans8},
        {104, "PUSHBUTTON", "NUEVO", "Nue&vo", 312, 304, 60, 19, gui::kStyleNone, kSans8},
    }};
