#pragma once

#include "platform/gui/dialog_template.h"

// "Ingredientes": the ingredient catalogue window, a grid with a search edit below it.
extern const gui::DialogTemplate kIngredientesTemplate;
