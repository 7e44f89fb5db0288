/*
 * Lays out the recipe reports dialog; REPORTESR finds its controls by the names given here, and
 * the button names equal its registered methods, so both sides must be renamed together.
 */
#include "recipes/reportesr_template.h"

const gui::DialogTemplate kReportesRTemplate = {
    "ReportesR", "Reportes de Recetas", 325, 190, {"MS Shell Dlg", 8}, gui::kStyleNone,
    {
        {100, "BBROWSER", "BREPORTES", "", 9, 8, 307, 147},
        {101, "FIXEDTEXT", "FIXEDTEXT1", "&Número de Comensales", 12, 162, 44, 18},
        {102, "RIGHTSLE", "NCOMENSALES", "", 60, 162, 44, 17, gui::kStyleBorder, {}, nullptr,
         "99,999"},
        {103, "PUSHBUTTON", "PVISTAPREVIA", "&Vista Previa", 116, 162, 62, 18},
        {104, "PUSHBUTTON", "PIMPRIME", "&Imprimir", 186, 162, 62, 18},
        {105, "PUSHBUTTON", "PTERMINAR", "&Terminar", 256, 162, 62, 18},
    }};
