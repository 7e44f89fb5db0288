/*
 * Turns loosely typed values into the two ends of a range; texts are read with the date format and
 * epoch in force at construction, not at later comparisons.
 */
#include "controls/wmdaterange.h"

#include "controls/runtime_date.h"

namespace {

QDate FromValue(const xbase::Value& v) {
    if (v.isDate()) return v.date();
    if (v.isString()) return WMDATERANGE::DateFromText(v.string());
    return {};
}

}  // namespace

WMDATERANGE::WMDATERANGE(const xbase::Value& earliest, const xbase::Value& latest)
    : MIN(FromValue(earliest)), MAX(FromValue(latest)) {}

QDate WMDATERANGE::DateFromText(const QString& text) {
    return runtime_date::Read(text);
}
