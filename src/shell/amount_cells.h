#pragma once

#include <QString>

#include "platform/grid/b_data_column.h"
#include "platform/xbase/fieldspec.h"

// Grid cells that take amounts and units by the rules of data/amount_rules.h: the text is
// read as the field's type reads it, then a negative amount, or a unit that is not one of the
// list, is refused with its message while the cell keeps its value.

// A number cell of `field` holding an amount; `what` names it in the message.
grid::bDataColumn::TextReader AmountCell(const xbase::FieldSpec& field, const QString& what);

// A unit cell of `field`: the unit in the list's spelling; an empty text clears the cell.
grid::bDataColumn::TextReader UnitCell(const xbase::FieldSpec& field);
