/*
 * Sets up grid columns from a list of specs, where list order gives column order; FieldsOf yields
 * the field positions in that same order, so ShapeColumns can match specs to columns by position.
 */
#include "platform/grid/column_spec.h"

#include "platform/grid/b_browser.h"

namespace grid {

namespace {

void Shape(bDataColumn& column, const ColumnSpec& spec) {
    column.SetWidth(spec.width);
    // Zero means no override here, so reshaping does not reset an alignment set earlier.
    if (spec.alignment != 0) column.SetAlignment(spec.alignment);
    column.SetEditable(spec.editable);
    if (spec.reader) column.SetTextReader(spec.reader);
}

}  // namespace

void AddColumns(bBrowser& grid, std::span<const ColumnSpec> columns) {
    for (const ColumnSpec& spec : columns) Shape(*grid.AddColumn(spec.field, spec.caption), spec);
}

void ShapeColumns(bBrowser& grid, std::span<const ColumnSpec> columns) {
    for (size_t i = 0; i < columns.size(); ++i) {
        // Spec 0 goes to open column 1; specs beyond the open columns are ignored.
        if (bDataColumn* column = grid.GetOpenColumn(int(i) + 1)) {
            column->SetCaption(columns[i].caption);
            Shape(*column, columns[i]);
        }
    }
}

std::vector<int> FieldsOf(std::span<const ColumnSpec> columns) {
    std::vector<int> fields;
    fields.reserve(columns.size());
    for (const ColumnSpec& spec : columns) fields.push_back(spec.field);
    return fields;
}

}  // namespace grid
