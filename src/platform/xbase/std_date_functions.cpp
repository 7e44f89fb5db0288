// The standard date and time functions: DToS, DToC, CToD, Date, Time, Year, Month, Day.

#include "platform/xbase/date_text.h"
#include "platform/xbase/function_args.h"
#include "platform/xbase/function_table.h"
#include "platform/xbase/runtime_settings.h"

namespace xbase {
namespace {

using Args = std::span<const Value>;
using R = core::Result<Value>;

// Passes no format, unlike DToC, so SetDateFormat is not consulted here.
R DToS(Args a) {
    if (!a[0].isDate()) return ArgumentError(0, "a date", a[0]);
    return Value(DateToSortable(a[0].date()));
}

R DToC(Args a) {
    if (!a[0].isDate()) return ArgumentError(0, "a date", a[0]);
    return Value(DateToText(a[0].date(), DateFormat()));
}

// Reads with the format that DToC writes. The epoch places two-digit years: with 1950, "50" is
// 1950 and "49" is 2049.
R CToD(Args a) {
    if (!a[0].isString()) return ArgumentError(0, "a string", a[0]);
    return Value(TextToDate(a[0].string(), DateFormat(), Epoch()));
}

// Date and Time each call Now() separately, so a pair of calls around midnight can belong to
// different days. Both follow a clock set by SetClock.
R Today(Args) { return Value(Now().date()); }

R TimeText(Args) { return Value(Now().time().toString(QStringLiteral("HH:mm:ss"))); }

// Year, Month and Day of the empty date are 0.
template <int kPart>
R DatePart(Args a) {
    if (!a[0].isDate()) return ArgumentError(0, "a date", a[0]);
    const QDate d = a[0].date();
    if (!d.isValid()) return Value(0);
    // kPart 0 is the year, 1 the month, and other values the day.
    return Value(kPart == 0 ? d.year() : kPart == 1 ? d.month() : d.day());
}

}  // namespace

void AddDateFunctions(FunctionTable& t) {
    // Functions registered with 1, 1 read a[0] without checking the span's size, so they need an
    // argument.
    t.Add(QStringLiteral("DToS"), 1, 1, DToS);
    t.Add(QStringLiteral("DToC"), 1, 1, DToC);
    t.Add(QStringLiteral("CToD"), 1, 1, CToD);
    t.Add(QStringLiteral("Date"), 0, 0, Today);
    t.Add(QStringLiteral("Time"), 0, 0, TimeText);
    t.Add(QStringLiteral("Year"), 1, 1, DatePart<0>);
    t.Add(QStringLiteral("Month"), 1, 1, DatePart<1>);
    t.Add(QStringLiteral("Day"), 1, 1, DatePart<2>);
}

}  // namespace xbase
