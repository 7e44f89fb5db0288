/*
 * Converts between dates and their shown text, asking the runtime for its format and epoch at each
 * call, so a changed setting takes effect at once; OfEdit falls back on Read.
 */
#include "controls/runtime_date.h"

#include "controls/right_sle.h"
#include "platform/xbase/date_text.h"
#include "platform/xbase/runtime_settings.h"

namespace runtime_date {

QString Text(const QDate& date) { return xbase::DateToText(date, xbase::DateFormat()); }

QDate Read(const QString& text) {
    return xbase::TextToDate(text.trimmed(), xbase::DateFormat(), xbase::Epoch());
}

QDate OfEdit(const RIGHTSLE& edit) {
    const xbase::Value value = edit.VALUE();
    if (value.isDate() && value.date().isValid()) return value.date();
    return Read(edit.text());
}

}  // namespace runtime_date
