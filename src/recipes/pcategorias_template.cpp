/*
 * Lays out the category window as data: the one-column grid on top and three buttons in a row
 * below it, under the names PCATEGORIAS uses for its grid and handlers.
 */
#include "recipes/pcategorias_template.h"

namespace {
constexpr gui::FontSpec kSans8{"Microsoft Sans Serif", 8};
}

const gui::DialogTemplate kPCategoriasTemplate = {
    "pCategorias", "Categorías de Recetas", 210, 301, {"MS Shell Dlg", 8}, gui::kStyleNone,
    {
        {100, "PUSHBUTTON", "CERRAR", "&Terminar", 152, 269, 46, 19, gui::kStyleNone, kSans8},
        {101, "PUSHBUTTON", "NUEVO", "&Nuevo", 8, 269, 46, 19, gui::kStyleNone, kSans8},
        {102, "PUSHBUTTON", "BORRAR", "&Borrar", 80, 269, 46, 19, gui::kStyleNone, kSans8},
        {103, "BBROWSER", "BRCATEGORIAS", "", 4, 8, 200, 254},
    }};
