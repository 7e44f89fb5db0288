#pragma once

#include "platform/gui/dialog_template.h"

// "ReportesR": the recipe reports dialog (report list, diners, preview, print, terminate).
// The diners edit (control 102, "NCOMENSALES") is a right-aligned edit the dialog makes on
// the template's place for it.
extern const gui::DialogTemplate kReportesRTemplate;
