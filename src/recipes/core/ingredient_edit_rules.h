#pragma once

#include <functional>
#include <vector>

#include <QList>
#include <QString>

#include "data/fixed_lists.h"
#include "platform/xbase/value.h"

// What a cell edit in the personal catalogue changes besides the edited field: the gross and
// net grams of the reference quantity, and the exchange data of the ingredient's food group.
// Widget-free; the window applies the answer to the record being edited.
//
// Fields are positions in the ingredient layout (`ingredient_field` of data/schema_fields.h):
// the edited field, and the fields written besides it.

struct FieldWrite {
    int field = 0;
    xbase::Value value;

    bool operator==(const FieldWrite&) const = default;
};
using FieldWrites = std::vector<FieldWrite>;

// Reads a field of the record as it stands before the edit.
using FieldReader = std::function<xbase::Value(int field)>;

// The writes that entering `entered` into field `field` calls for, in the order they are to
// be made (the edited field itself is not among them). `entered` is the value as the field
// takes it: a number for a numeric field, the text for the group.
//
// Group (45), or the field whose number field 46 holds: the row of `groups` named by the
// group (the entered one, or field 45 without trailing blanks) sets field 46; unless it is
// "Libre", the nutrient amount (the entered number, or when the group was chosen the
// record's value of the group's nutrient field) goes into 47, the group's grams per exchange
// into 48, and amount / grams rounded to 2 decimals into 49 and the group's exchange field.
// No such group, or an empty one: no writes.
// Unit weight (7), quantity (5) or edible fraction (8): 9 := w × q and 10 := w × q × p, each
// rounded to 3 decimals, with the entered value in place of the edited one.
FieldWrites IngredientEditWrites(int field, const xbase::Value& entered,
                                 const FieldReader& record, const QList<ExchangeGroup>& groups);

