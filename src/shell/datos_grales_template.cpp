/*
 * Lays out the general-data window as data. DATOSGRALES looks up its edits and labels by the names
 * given here, so a control renamed here must be renamed there too. The edits run from 134 to 536
 * across a width of 556, which leaves 20 units on the right, as on the left of the labels.
 */
#include "shell/datos_grales.h"

namespace {
constexpr unsigned kEdit = gui::kStyleBorder | gui::kStyleAutoHScroll;
}

const gui::DialogTemplate kDatosGrales = {
    "DatosGrales",
    "Información General",
    556,
    170,
    {"MS Shell Dlg", 8},
    gui::kStyleNone,
    {
        {100, "FIXEDTEXT", "FIXEDTEXT1", "Nombre u &Organización", 20, 11, 108, 16,
         gui::kStyleNone, {"Microsoft Sans Serif", 8, true}},
        {101, "SINGLELINEEDIT", "CUSUARIO", "", 134, 11, 402, 16, kEdit},
        {104, "FIXEDTEXT", "FIXEDTEXT3", "&Dirección y otros datos para los reportes", 20, 55,
         108, 28},
        {105, "SINGLELINEEDIT", "CDIR1", "", 134, 55, 402, 16, kEdit, {}, "Dirección"},
        {106, "SINGLELINEEDIT", "CDIR2", "", 134, 72, 402, 16, kEdit},
        {107, "SINGLELINEEDIT", "CDIR3", "", 134, 88, 402, 16, kEdit},
        {108, "PUSHBUTTON", "GUARDAR", "&Guardar", 202, 132, 66, 23},
        {109, "PUSHBUTTON", "CANCEL", "&Cancelar", 322, 132, 66, 23},
    },
};
