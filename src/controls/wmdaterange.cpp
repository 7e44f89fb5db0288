#include "controls/wmdaterange.h"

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
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) d = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
    return d;
}
