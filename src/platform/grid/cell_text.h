#pragma once

#include <Qt>
#include <QString>

#include "platform/core/status.h"
#include "platform/xbase/fieldspec.h"
#include "platform/xbase/value.h"

// What a grid cell shows for a field's value, and the value an editor's text stands for.
// Widget-free.
namespace grid {

// Through the picture when there is one; else numbers with the field's decimals, text
// without its trailing blanks, dates in the runtime's date format, logic as "T" or "F".
QString CellText(const xbase::FieldSpec& field, const QString& picture, const xbase::Value& v);

// The grid's alignment code (1 left, 2 right, 3 centred; 0 by type: numbers right, the rest
// left) as Qt flags, vertically centred.
Qt::Alignment CellAlignment(int code, char fieldType);

// The value for `field` that an editor's text gives. A number accepts blanks around it, a
// sign, and the separators of the program's locale (xbase::CurrentLocale()): its thousands
// separator is dropped wherever it stands, its decimal point read once; an empty text is 0. Text that is no number (or
// no date, for a date field) is InvalidArgument naming the text.
core::Result<xbase::Value> ValueFromText(const xbase::FieldSpec& field, const QString& text);

// True when `value` can be stored in a field of description `field`: a number within the
// field's width at its decimals; any other value always fits (text is cut to the width).
bool FitsField(const xbase::FieldSpec& field, const xbase::Value& value);

// Captions: the grid's CR LF line break as a line break.
QString CaptionText(const QString& caption);

}  // namespace grid
