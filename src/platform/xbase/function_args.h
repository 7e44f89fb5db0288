#pragma once

#include <cmath>
#include <span>

#include <QString>

#include "platform/core/status.h"
#include "platform/xbase/value.h"

// Argument checks shared by the standard functions. Messages count arguments from 1.
namespace xbase {

// Longest string a function builds (Space, Replicate, PadL...); beyond it the call is an error.
inline constexpr qsizetype kMaxFunctionString = 16 * 1024 * 1024;

inline core::Status ArgumentError(size_t index, const char* expected, const Value& got) {
    return core::Status::InvalidArgument(QStringLiteral("argument %1 must be %2, not %3")
                                             .arg(index + 1)
                                             .arg(QLatin1String(expected))
                                             .arg(QChar::fromLatin1(got.typeLetter())));
}

// True when argument `index` was passed and is not nil.
inline bool HasArg(std::span<const Value> args, size_t index) {
    return index < args.size() && !args[index].isNil();
}

// A count or position argument: the number truncated to a whole number and kept within
// +-kMaxFunctionString, so later arithmetic cannot overflow.
inline qsizetype WholeNumber(const Value& v) {
    const double d = std::trunc(v.number());
    const double limit = double(kMaxFunctionString) + 1;
    if (!(d > -limit)) return -qsizetype(kMaxFunctionString) - 1;  // also NaN
    if (d > limit) return qsizetype(kMaxFunctionString) + 1;
    return qsizetype(d);
}

inline core::Status TooLong() {
    return core::Status::InvalidArgument(QStringLiteral("result too long"));
}

}  // namespace xbase
