// The standard number functions and the general ones: Str, Val, Int, Round, Abs, Max, Min,
// Empty.

#include <algorithm>
#include <cmath>

#include "platform/xbase/function_args.h"
#include "platform/xbase/function_table.h"
#include "platform/xbase/number_text.h"
#include "platform/xbase/value_ops.h"

namespace xbase {
namespace {

using Args = std::span<const Value>;
using R = core::Result<Value>;

// The optional arguments decide the shape: without a width FormatNumberDefault picks it, with one
// FormatNumber gets that width and the decimals, 0 when not given.
R Str(Args a) {
    if (!a[0].isNumber()) return ArgumentError(0, "a number", a[0]);
    int width = 0;
    if (HasArg(a, 1)) {
        if (!a[1].isNumber()) return ArgumentError(1, "a number", a[1]);
        const qsizetype w = WholeNumber(a[1]);
        // Tested while the width is still a qsizetype, because the cast to int could turn a huge
        // width into a small one.
        if (w > kMaxNumberWidth) {
            return core::Status::InvalidArgument(QStringLiteral("width %1 out of range").arg(w));
        }
        width = int(std::max<qsizetype>(w, 0));
    }
    // No width (or none that makes sense): the default shape.
    if (width < 1) return Value(FormatNumberDefault(a[0].number()));
    int decimals = 0;
    if (HasArg(a, 2)) {
        if (!a[2].isNumber()) return ArgumentError(2, "a number", a[2]);
        // Unlike a width that is too large, decimals out of range are no error: -2 becomes 0.
        decimals = int(std::clamp<qsizetype>(WholeNumber(a[2]), 0, kMaxDecimals));
    }
    return Value(FormatNumber(a[0].number(), width, decimals));
}

R Val(Args a) {
    if (!a[0].isString()) return ArgumentError(0, "a string", a[0]);
    return Value(ReadNumber(a[0].string()));
}

R Int(Args a) {
    if (!a[0].isNumber()) return ArgumentError(0, "a number", a[0]);
    // Cuts towards zero instead of rounding down, so -2.7 gives -2.
    return Value(std::trunc(a[0].number()));
}

R Round(Args a) {
    if (!a[0].isNumber()) return ArgumentError(0, "a number", a[0]);
    if (!a[1].isNumber()) return ArgumentError(1, "a number", a[1]);
    // Clamped before the cast, so the int cannot overflow. Negative decimals are let through here,
    // while Str raises them to 0.
    const int decimals = int(std::clamp<qsizetype>(WholeNumber(a[1]), -400, kMaxDecimals));
    return Value(RoundDecimal(a[0].number(), decimals));
}

R Abs(Args a) {
    if (!a[0].isNumber()) return ArgumentError(0, "a number", a[0]);
    return Value(std::fabs(a[0].number()));
}

// Max and Min take two numbers, two dates or two logical values.
template <bool kMax>
R Extreme(Args a) {
    const Value& x = a[0];
    const Value& y = a[1];
    // With equal types ensured here, the tests below need to look at the type of x alone.
    if (x.type() != y.type() || !(x.isNumber() || x.isDate() || x.isLogic())) {
        return core::Status::InvalidArgument(
            QStringLiteral("arguments must be two numbers, two dates or two logical values"));
    }
    bool xLess = false;
    if (x.isNumber()) xLess = x.number() < y.number();
    if (x.isDate()) xLess = x.date() < y.date();
    if (x.isLogic()) xLess = !x.logic() && y.logic();
    // Max(3, 5) has xLess true, equal to kMax, and gives y = 5; Min(3, 5) has it unequal and gives
    // x = 3.
    return (xLess == kMax) ? y : x;
}

R Empty(Args a) { return Value(IsEmpty(a[0])); }

}  // namespace

// The functions read the required arguments without checking their count and ask HasArg for the
// optional ones, so the counts given here must match their bodies.
void AddNumberFunctions(FunctionTable& t) {
    t.Add(QStringLiteral("Str"), 1, 3, Str);
    t.Add(QStringLiteral("Val"), 1, 1, Val);
    t.Add(QStringLiteral("Int"), 1, 1, Int);
    t.Add(QStringLiteral("Round"), 2, 2, Round);
    t.Add(QStringLiteral("Abs"), 1, 1, Abs);
    t.Add(QStringLiteral("Max"), 2, 2, Extreme<true>);
    t.Add(QStringLiteral("Min"), 2, 2, Extreme<false>);
    t.Add(QStringLiteral("Empty"), 1, 1, Empty);
}

}  // namespace xbase
