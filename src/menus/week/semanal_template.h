#pragma once

#include "platform/gui/dialog_template.h"

// The form of the weekly programme window.
extern const gui::DialogTemplate kSemanal;
