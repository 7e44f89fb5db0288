#pragma once

#include "platform/gui/dialog_template.h"

// "ReportesM": the diners dialog shown before the menu and weekly reports (the diners grid,
// "&Continuar" and "C&ancelar").
extern const gui::DialogTemplate kReportesMTemplate;
