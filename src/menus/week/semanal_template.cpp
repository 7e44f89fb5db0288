/*
 * Describes the weekly window's form as one constant: its size, its font and a table of controls,
 * each with an id, class, name, caption, place and size. The names tie the form to the code, since
 * the window looks up "CSEMANAL" by that name.
 */
#include "menus/week/semanal_template.h"

#include "menus/common/form_fonts.h"

using namespace menu_forms;

// The list and the edit controls share the same area: BRTABLA starts at 4, 0 and covers the place
// of CSEMANAL at 20, 33.
const gui::DialogTemplate kSemanal = {
    "SEMANAL",
    "Programación Semanal",
    325,
    322,
    {"MS Shell Dlg", 8},
    gui::kStyleNone,
    {
        {100, "BBROWSER", "BRTABLA", "", 4, 0, 252, 291},
        {101, "PUSHBUTTON", "NUEVO", "Nue&vo", 260, 144, 60, 18, gui::kStyleNone, kFontA},
        {102, "PUSHBUTTON", "SELECCIONA", "S&elecciona", 260, 70, 60, 18, gui::kStyleNone,
         kFontA},
        {103, "FIXEDTEXT", "TXTSEMANA", "Nombre del Programa Semanal", 20, 11, 284, 14,
         gui::kStyleCentre, kFontB},
        {104, "SINGLELINEEDIT", "CSEMANAL", "Semanal", 20, 33, 284, 18, kEdit, kFontC},
        {105, "PUSHBUTTON", "PBGUARDAR", "&Guardar", 4, 295, 60, 18, gui::kStyleNone, kFontA},
        {106, "PUSHBUTTON", "PVISTAPREVIA", "&Vista Previa", 132, 295, 60, 18},
        {107, "PUSHBUTTON", "PIMPRIME", "&Imprimir", 68, 295, 60, 18},
        {108, "PUSHBUTTON", "PBCANCELAR", "&Terminar", 260, 295, 60, 18, gui::kStyleNone,
         kFontA},
        {109, "PUSHBUTTON", "PEXPORTA", "E&xporta", 196, 295, 60, 18},
        {110, "BBROWSER", "BRSEMANAS", "", 20, 62, 284, 222},
    }};
