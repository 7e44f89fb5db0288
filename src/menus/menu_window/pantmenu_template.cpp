/*
 * Constant layouts of the menu window and two of its tab pages; the window's push buttons bear
 * method names that RegisterMenusClasses enters for PANTMENU and PAGINA2, so the spellings must
 * stay alike.
 */
#include "menus/menu_window/menu_pages_template.h"

#include "menus/common/form_fonts.h"

using namespace menu_forms;

// The controls of both views share one area: BRTABLA spans y 7 to 317, over the name edit at 7 and
// the tab control at 44, so one view's controls must be hidden while the other's show.
const gui::DialogTemplate kPantMenu = {
    "PantMenu",
    "Menús",
    538,
    327,
    {"MS Shell Dlg", 8},
    gui::kStyleNone,
    {
        {100, "BBROWSER", "BRTABLA", "", 4, 7, 450, 310},
        {101, "PUSHBUTTON", "NUEVO", "Nue&vo", 460, 134, 66, 22, gui::kStyleNone, kFontA},
        {102, "PUSHBUTTON", "SELECCIONA", "S&elecciona", 460, 55, 66, 22, gui::kStyleNone,
         kFontA},
        {103, "FIXEDTEXT", "TXTMENU", "Nombre del Menú", 12, 11, 123, 12, gui::kStyleRight,
         kFontB},
        {104, "SINGLELINEEDIT", "CMENU", "", 140, 7, 364, 18, kEdit, kFontC},
        {105, "TABCONTROL", "TCOMIDADET", "", 4, 44, 532, 240},
        {106, "PUSHBUTTON", "PBSIGUIENTE", "&Siguiente", 12, 295, 60, 18, gui::kStyleNone,
         kFontA},
        {107, "PUSHBUTTON", "PBANTERIOR", "Ante&rior", 90, 295, 60, 18, gui::kStyleNone, kFontA},
        {108, "PUSHBUTTON", "PBGUARDAR", "&Guardar", 168, 295, 62, 18, gui::kStyleNone, kFontA},
        {109, "PUSHBUTTON", "PVISTAPREVIA", "&Vista Previa", 328, 295, 62, 18},
        {110, "PUSHBUTTON", "PIMPRIME", "&Imprimir", 248, 295, 62, 18},
        {111, "PUSHBUTTON", "PBCANCELAR", "&Terminar", 466, 295, 60, 18, gui::kStyleNone,
         kFontA},
    }};

// At 525 by 213 the page fits inside the 532 by 240 of TCOMIDADET; the grid ends at 3 + 181 = 184,
// above the diners row at 192.
const gui::DialogTemplate kComidaDet = {
    "ComidaDet",
    "Comida",
    525,
    213,
    {"MS Shell Dlg", 8},
    gui::kStyleNone,
    {
        {100, "BBROWSERPME", "DBALIMENTOS", "", 4, 3, 516, 181},
        {101, "CALCSLE", "NCOMENSALES", "", 68, 192, 54, 12, kEdit},
        {102, "FIXEDTEXT", "TXTCOMENSALES", "Comensales", 4, 192, 53, 12},
    }};

const gui::DialogTemplate kMenuReps = {
    "MenuReps",
    "Reportes",
    525,
    213,
    {"MS Shell Dlg", 8},
    gui::kStyleNone,
    {
        {100, "BBROWSERPME", "DBREPORTES", "", 4, 3, 516, 200},
    }};
