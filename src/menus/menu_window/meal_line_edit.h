#pragma once

#include <optional>

#include <QString>

#include "platform/rows/row_source.h"

// What a finished cell edit of a meal page does to its row, widget-free.

// A dish or ingredient picked by name: the first entry of GINGREDIENTES whose name equals
// `name` exactly (the blanks that pad a stored name aside) gives the row its key, its base unit as unit and base unit, its unit weight,
// its edible fraction and the net grams of one base unit. The quantity and the name are left
// to the grid. False, and the row untouched, when no entry has that name.
bool PickDish(grid::Row& row, const QString& name);

// The net grams after an edit of the quantity (`editedField` meal_row::kCantidad) or the unit
// (meal_row::kUnidad) whose editor holds `editorText`; the other of the two comes from the
// row. Nothing (the row keeps its net grams) when the quantity (a typed text read by
// FCANTIDAD, which the grid has checked, as "1/2" is a half) is not above
// 0. Otherwise NetGrams of the row's base unit, unit weight and edible fraction.
std::optional<double> NetGramsAfterEdit(const grid::Row& row, int editedField,
                                        const QString& editorText);
