#pragma once

#include <QString>

#include "platform/core/status.h"

// What a cook may type as an amount or a unit, wherever it is typed (a grid's cell, an edit):
// quantities, weights, contents, prices, portions, diners and nutrient values are never
// negative, and a unit is one of the units of the list (GUNIDADES). The cells and edits that
// take them refuse anything else with the message below and keep what they had. Widget-free.

// Ok for a number of zero or more; a negative one is refused with a message that names
// `what` (the column or field as the cook reads it, "Contenido", "Precio", ...).
core::Status CheckAmount(double value, const QString& what);

// The unit of the list that `text` names (blanks around it and capitals aside), in the list's
// own spelling ("kg" gives "Kg"); any other text is refused with a message that lists the
// units.
core::Result<QString> UnitOfList(const QString& text);
