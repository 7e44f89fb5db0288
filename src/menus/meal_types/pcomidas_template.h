#pragma once

#include "platform/gui/dialog_template.h"

// The form of the meal types window.
extern const gui::DialogTemplate kPComidas;
