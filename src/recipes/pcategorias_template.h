#pragma once

#include "platform/gui/dialog_template.h"

// "pCategorias": the recipe categories window, a one-column grid and three buttons.
extern const gui::DialogTemplate kPCategoriasTemplate;
