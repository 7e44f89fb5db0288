/*
 * Makes the readers that turn text typed into a grid cell into a value, or into a status when the
 * text is refused.
 */
#include "shell/amount_cells.h"

#include "data/amount_rules.h"
#include "platform/grid/cell_text.h"

grid::bDataColumn::TextReader AmountCell(const xbase::FieldSpec& field, const QString& what) {
    // The field and the wording are captured by copy, because the reader is used after this call
    // has returned.
    return [field, what](const QString& text) -> core::Result<xbase::Value> {
        core::Result<xbase::Value> value = grid::ValueFromText(field, text);
        if (!value.ok()) return value;
        if (core::Status st = CheckAmount(value->number(), what); !st.ok()) return st;
        return value;
    };
}

grid::bDataColumn::TextReader UnitCell(const xbase::FieldSpec& field) {
    return [field](const QString& text) -> core::Result<xbase::Value> {
        // A blank cell bypasses the unit list and gets the field's ordinary conversion. Otherwise
        // the cell takes the unit that UnitOfList() returns, not the text as typed.
        if (text.trimmed().isEmpty()) return grid::ValueFromText(field, text);
        core::Result<QString> unit = UnitOfList(text);
        if (!unit.ok()) return unit.status();
        return xbase::Value(*unit);
    };
}
