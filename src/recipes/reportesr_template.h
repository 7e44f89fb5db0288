#pragma once

#include "platform/gui/dialog_template.h"

// "ReportesR": the recipe reports dialog (report list, diners, preview, print, terminate).
extern const gui::DialogTemplate kReportesRTemplate;
