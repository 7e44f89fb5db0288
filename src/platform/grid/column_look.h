#pragma once

#include <span>
#include <vector>

#include <QString>

#include "platform/grid/b_data_column.h"

namespace grid {

class bBrowser;

// How a window's grid shows one field: the field's position, the caption (CR LF for two
// lines), the width in pixels (or bDataColumn::kFitToContent), the alignment (1 left,
// 2 right, 3 centred; 0 keeps the column's own), whether its cells can be edited and how a
// typed text is read (none: as the field's type reads it).
struct ColumnLook {
    int field = 0;
    QString caption;
    int width = 0;
    int alignment = 0;
    bool editable = false;
    bDataColumn::TextReader reader = {};
};

// Adds a column for each look, in order. The caller lays the grid out (Recalculate) once its
// look is complete.
void AddColumns(bBrowser& grid, std::span<const ColumnLook> columns);

// Gives the grid's open columns 1, 2, ... the looks in order: the columns made by
// binding the grid to FieldsOf(columns). Recalculate as above.
void ShapeColumns(bBrowser& grid, std::span<const ColumnLook> columns);

// The field positions of the looks, in order: the fields to bind a grid to.
std::vector<int> FieldsOf(std::span<const ColumnLook> columns);

}  // namespace grid
