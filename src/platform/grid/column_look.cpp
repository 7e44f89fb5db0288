/*
 * Applies a list of looks to a grid, either by adding columns or by reshaping the open ones; both
 * ways end in Shape, which leaves captions to its callers.
 */
#include "platform/grid/column_look.h"

#include "platform/grid/b_browser.h"

namespace grid {

namespace {

void Shape(bDataColumn& column, const ColumnLook& look) {
    column.SetWidth(look.width);
    // Alignment 0 and an empty reader leave the column's own setting, while width and editability
    // are overwritten.
    if (look.alignment != 0) column.SetAlignment(look.alignment);
    column.SetEditable(look.editable);
    if (look.reader) column.SetTextReader(look.reader);
}

}  // namespace

void AddColumns(bBrowser& grid, std::span<const ColumnLook> columns) {
    for (const ColumnLook& look : columns) Shape(*grid.AddColumn(look.field, look.caption), look);
}

void ShapeColumns(bBrowser& grid, std::span<const ColumnLook> columns) {
    for (size_t i = 0; i < columns.size(); ++i) {
        // Open columns count from 1; a look without an open column is skipped.
        if (bDataColumn* column = grid.GetOpenColumn(int(i) + 1)) {
            column->SetCaption(columns[i].caption);
            Shape(*column, columns[i]);
        }
    }
}

std::vector<int> FieldsOf(std::span<const ColumnLook> columns) {
    std::vector<int> fields;
    fields.reserve(columns.size());
    for (const ColumnLook& look : columns) fields.push_back(look.field);
    return fields;
}

}  // namespace grid
