#pragma once

#include "platform/gui/dialog_template.h"

// "PRecetas": the recipe window, its list view and its form view on one template.
extern const gui::DialogTemplate kPRecetas;
