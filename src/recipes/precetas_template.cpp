/*
 * Describes the recipe window as data: one table with the position, style and text of each
 * control. The list view and the form view share it, and the large OBROWSER grid lies over the
 * same area as the form's fields and its two grids, so only one of the two sets can be shown at a
 * time. The search field and the buttons sit in a row below that area.
 */
#include "recipes/precetas_template.h"

namespace {
constexpr unsigned kEdit = gui::kStyleBorder | gui::kStyleAutoHScroll;
// The combo boxes ask for sorted entries, so the place of an entry in the list says nothing about
// its category number.
constexpr unsigned kList = gui::kStyleSort | gui::kStyleVScroll;
}  // namespace

// The numeric fields carry a picture and a field description that have to agree: portions have
// five digits in both, each of the minutes fields three.
const gui::DialogTemplate kPRecetas = {
    "PRecetas",
    "Recetas",
    550,
    327,
    {"MS Shell Dlg", 8},
    gui::kStyleNone,
    {
        {100, "FIXEDTEXT", "FIXEDTEXT1", "Buscar:", 4, 302, 28, 19},
        {101, "SINGLELINEEDIT", "CBUSCAR", "", 32, 302, 100, 19, kEdit},
        {102, "FIXEDTEXT", "SC_RDNOMBRE", "Nom&bre de la Receta:", 8, 7, 72, 15},
        {103, "SINGLELINEEDIT", "CNOMBRE", "", 80, 3, 251, 15, kEdit},
        {104, "FIXEDTEXT", "SC_RDCATEGO", "Cat&egoría:", 336, 7, 36, 15},
        {105, "COMBOBOX", "CATEGORÍA", "", 376, 3, 88, 70, kList},
        {106, "FIXEDTEXT", "SC_RDPORCION", "P&orciones:", 8, 29, 36, 15},
        {107, "CALCSLE", "NPORCION", "", 48, 29, 28, 15, kEdit, {}, nullptr, "@R 99,999", {'N', 5, 0}},
        {108, "FIXEDTEXT", "SCTPREP", "Tiempo de P&reparación (min)", 80, 29, 104, 18},
        {109, "SINGLELINEEDIT", "NTPREP", "", 184, 29, 24, 15, kEdit, {}, nullptr, "999", {'N', 3, 0}},
        {110, "FIXEDTEXT", "SCTCOCCION", "Tiempo de Cocción (&min)", 216, 29, 88, 18},
        {111, "SINGLELINEEDIT", "NTCOCC", "", 304, 29, 24, 15, kEdit, {}, nullptr, "999", {'N', 3, 0}},
        {112, "FIXEDTEXT", "SC_RDCOCINADO", "&Cocinado", 336, 29, 36, 15},
        {113, "COMBOBOX", "COCINADO", "", 376, 29, 90, 71, kList},
        {114, "FIXEDTEXT", "SC_INGREDS", "&Ingredientes", 12, 51, 100, 15},
        {115, "BBROWSER", "DBINGRED", "", 8, 66, 520, 107, gui::kStyleBorder},
        {116, "FIXEDTEXT", "SC_PROCESOS", "Proce&sos", 8, 177, 100, 15},
        {117, "BBROWSER", "DBPROCEDIMIENTO", "", 8, 192, 520, 99, gui::kStyleBorder},
        {118, "PUSHBUTTON", "PREPORTES", "Re&portes", 211, 302, 53, 19},
        {119, "PUSHBUTTON", "PGUARDAREDITAR", "&Editar", 278, 302, 54, 19},
        {120, "PUSHBUTTON", "PNUEVO", "Nue&va", 346, 302, 53, 19},
        {121, "PUSHBUTTON", "PDESCARTAR", "Descartar", 413, 302, 53, 19},
        {122, "PUSHBUTTON", "PTERMINAR", "&Terminar", 480, 302, 53, 19},
        {123, "BMYBROWSER", "OBROWSER", "", 8, 3, 532, 292, gui::kStyleBorder},
    },
};
