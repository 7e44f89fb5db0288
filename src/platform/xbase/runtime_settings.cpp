#include "platform/xbase/runtime_settings.h"

#include <algorithm>

namespace xbase {
namespace {

struct Settings {
    Clock clock;
    QString dateFormat = QStringLiteral("mm/dd/yy");
    int epoch = 1900;
    int decimals = 2;
};

Settings& Current() {
    static Settings settings;
    return settings;
}

}  // namespace

void SetClock(Clock clock) { Current().clock = std::move(clock); }

QDateTime Now() {
    const Clock& clock = Current().clock;
    return clock ? clock() : QDateTime::currentDateTime();
}

void SetDateFormat(const QString& format) { Current().dateFormat = format; }
const QString& DateFormat() { return Current().dateFormat; }

void SetEpoch(int year) { Current().epoch = year; }
int Epoch() { return Current().epoch; }

// Kept within what a number text can show, so a stray value cannot ask for huge strings.
void SetDecimals(int decimals) { Current().decimals = std::clamp(decimals, 0, 15); }
int Decimals() { return Current().decimals; }

}  // namespace xbase
