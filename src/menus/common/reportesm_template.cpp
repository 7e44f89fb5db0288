/*
 * Describes the diners dialog as constant data: the grid on top and two buttons below, Continuar
 * with the default style.
 */
#include "menus/common/reportesm_template.h"

const gui::DialogTemplate kReportesMTemplate = {
    "ReportesM", "Reportes de Menús", 168, 122, {"MS Shell Dlg", 8}, gui::kStyleNone,
    {
        {100, "BBROWSER", "BREPORTES", "", 4, 3, 160, 88},
        {101, "PUSHBUTTON", "PCONTINUAR", "&Continuar", 4, 96, 62, 18, gui::kStyleDefault},
        {102, "PUSHBUTTON", "PCANCELAR", "C&ancelar", 94, 96, 62, 18},
    }};
