#pragma once

#include "platform/gui/dialog_template.h"

// The forms of the menu window and of its pages.
extern const gui::DialogTemplate kPantMenu;
extern const gui::DialogTemplate kComidaDet;
extern const gui::DialogTemplate kMenuReps;
