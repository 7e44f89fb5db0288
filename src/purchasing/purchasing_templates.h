#pragma once

#include "platform/gui/dialog_template.h"

// "PProveedores": the supplier window, list view (grid, search) and form view.
extern const gui::DialogTemplate kPProveedores;
// "Precios": the price window, one grid of 27 columns.
extern const gui::DialogTemplate kPrecios;
