// The standard string functions: Upper, Lower, Trim, RTrim, LTrim, AllTrim, SubStr, Left,
// Right, Len, Space, Replicate, PadL, PadR, Chr, Asc, At, Transform.

#include <algorithm>

#include "platform/core/codepage.h"
#include "platform/core/trailing_blanks.h"
#include "platform/xbase/date_text.h"
#include "platform/xbase/function_args.h"
#include "platform/xbase/function_table.h"
#include "platform/xbase/number_text.h"
#include "platform/xbase/picture.h"
#include "platform/xbase/runtime_settings.h"
#include "platform/xbase/text_case.h"

namespace xbase {
namespace {

using Args = std::span<const Value>;
using R = core::Result<Value>;

bool IsBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\n');
}

// RTrim removes blanks only, as the runtime does (core::WithoutTrailingBlanks); LTrim also
// tabs and line breaks.
QString LeftTrimmed(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && IsBlank(s[i])) ++i;
    // Text without leading blanks is handed back as it is, which spares building a new string.
    return i == 0 ? s : s.mid(i);
}

// A string-valued function of one string argument.
template <typename F>
Function OnString(F f) {
    // The type check sits in this wrapper, so `f` may take a string for granted. The closure keeps
    // its own copy of `f`, because it outlives the call that registers it.
    return [f](Args a) -> R {
        if (!a[0].isString()) return ArgumentError(0, "a string", a[0]);
        return Value(f(a[0].string()));
    };
}

R SubStr(Args a) {
    if (!a[0].isString()) return ArgumentError(0, "a string", a[0]);
    if (!a[1].isNumber()) return ArgumentError(1, "a number", a[1]);
    const QString& s = a[0].string();
    qsizetype start = WholeNumber(a[1]);
    // A negative start counts from the end: -2 in "ABCDE" gives 5 - 2 + 1 = 4 and so "DE". One
    // that reaches past the beginning becomes 1.
    if (start < 0) start = std::max<qsizetype>(s.size() + start + 1, 1);
    if (start == 0) start = 1;
    if (start > s.size()) return Value(QString());
    qsizetype count = s.size() - start + 1;
    if (HasArg(a, 2)) {
        if (!a[2].isNumber()) return ArgumentError(2, "a number", a[2]);
        // The length can only shorten what is left: SubStr("ABCDE", 2, 3) has 4 characters left,
        // takes 3 and gives "BCD". A negative length passes through here and ends as an empty text
        // below.
        count = std::min(count, WholeNumber(a[2]));
    }
    return Value(count > 0 ? s.mid(start - 1, count) : QString());
}

template <bool kLeft>
R LeftRight(Args a) {
    if (!a[0].isString()) return ArgumentError(0, "a string", a[0]);
    if (!a[1].isNumber()) return ArgumentError(1, "a number", a[1]);
    const qsizetype n = WholeNumber(a[1]);
    // Negative counts must stop here, since QString takes one in left() and right() as a wish for
    // the whole string.
    if (n <= 0) return Value(QString());
    return Value(kLeft ? a[0].string().left(n) : a[0].string().right(n));
}

R Len(Args a) {
    if (!a[0].isString()) return ArgumentError(0, "a string", a[0]);
    return Value(qint64(a[0].string().size()));
}

R Space(Args a) {
    if (!a[0].isNumber()) return ArgumentError(0, "a number", a[0]);
    const qsizetype n = WholeNumber(a[0]);
    // Checked before the string is built, so that a huge count costs no memory.
    if (n > kMaxFunctionString) return TooLong();
    return Value(n > 0 ? QString(n, QLatin1Char(' ')) : QString());
}

R Replicate(Args a) {
    if (!a[0].isString()) return ArgumentError(0, "a string", a[0]);
    if (!a[1].isNumber()) return ArgumentError(1, "a number", a[1]);
    const qsizetype n = WholeNumber(a[1]);
    // The empty text has to leave here, or the next line would divide by zero.
    if (n <= 0 || a[0].string().isEmpty()) return Value(QString());
    // Dividing the limit instead of multiplying the length avoids an overflow with a large n. With
    // a limit of 100 and a text of 3 characters, 33 repeats pass and 34 do not.
    if (n > kMaxFunctionString / a[0].string().size()) return TooLong();
    return Value(a[0].string().repeated(n));
}

// The text PadL and PadR pad: strings as they are, numbers as Str() without blanks, dates
// as DToC(); other values pad an empty text.
QString PadSource(const Value& v) {
    if (v.isString()) return v.string();
    if (v.isNumber()) return FormatNumberDefault(v.number()).trimmed();
    if (v.isDate()) return DateToText(v.date(), DateFormat());
    return QString();
}

template <bool kLeft>
R Pad(Args a) {
    if (!a[1].isNumber()) return ArgumentError(1, "a number", a[1]);
    const qsizetype n = WholeNumber(a[1]);
    if (n <= 0) return Value(QString());
    if (n > kMaxFunctionString) return TooLong();
    QChar fill = QLatin1Char(' ');
    if (HasArg(a, 2)) {
        if (!a[2].isString()) return ArgumentError(2, "a string", a[2]);
        // Only the first character of the fill text counts; an empty one leaves the blank.
        if (!a[2].string().isEmpty()) fill = a[2].string()[0];
    }
    const QString s = PadSource(a[0]);
    // A text that is too long loses its end in PadL as well as in PadR: "12345" to 3 gives "123"
    // in both.
    if (s.size() >= n) return Value(s.left(n));
    const QString padding(n - s.size(), fill);
    // PadL("7", 3, "0") needs two fill characters and gives "007"; PadR gives "700".
    return Value(kLeft ? padding + s : s + padding);
}

R Chr(Args a) {
    if (!a[0].isNumber()) return ArgumentError(0, "a number", a[0]);
    const qsizetype code = WholeNumber(a[0]);
    // The remainder of a negative number is negative in C++, hence the second step: -1 gives -1,
    // then 255, and stays 255, while 256 wraps to 0.
    const char byte = static_cast<char>(((code % 256) + 256) % 256);
    return Value(core::FromCp1252(&byte, 1));
}

R Asc(Args a) {
    if (!a[0].isString()) return ArgumentError(0, "a string", a[0]);
    // There is no first character to look at, so the empty text gives 0, the same as a character
    // of code 0.
    if (a[0].string().isEmpty()) return Value(0);
    return Value(int(static_cast<unsigned char>(core::ToCp1252Char(a[0].string()[0]))));
}

R At(Args a) {
    if (!a[0].isString()) return ArgumentError(0, "a string", a[0]);
    if (!a[1].isString()) return ArgumentError(1, "a string", a[1]);
    // indexOf finds an empty text at position 0, which would come out as 1; here it counts as not
    // found.
    if (a[0].string().isEmpty()) return Value(0);
    // Positions start at 1, and the -1 of a failed search becomes 0.
    return Value(qint64(a[1].string().indexOf(a[0].string()) + 1));
}

// Pictures are shared with the edit controls, so Transform shows values as they do.
R TransformFunction(Args a) {
    if (!a[1].isString()) return ArgumentError(1, "a string", a[1]);
    return Value(Transform(a[0], a[1].string()));
}

}  // namespace

// The functions read their required arguments unchecked, so the smaller count must cover each
// index they use without HasArg.
void AddStringFunctions(FunctionTable& t) {
    t.Add(QStringLiteral("Upper"), 1, 1, OnString([](const QString& s) { return UpperText(s); }));
    t.Add(QStringLiteral("Lower"), 1, 1, OnString([](const QString& s) { return LowerText(s); }));
    const auto rightTrimmed = [](const QString& s) { return core::WithoutTrailingBlanks(s); };
    t.Add(QStringLiteral("Trim"), 1, 1, OnString(rightTrimmed));
    t.Add(QStringLiteral("RTrim"), 1, 1, OnString(rightTrimmed));
    t.Add(QStringLiteral("LTrim"), 1, 1, OnString(LeftTrimmed));
    // The right side loses blanks only and the left side also tabs and line breaks, so a tab at
    // the end stays.
    t.Add(QStringLiteral("AllTrim"), 1, 1,
          OnString([](const QString& s) { return LeftTrimmed(core::WithoutTrailingBlanks(s)); }));
    t.Add(QStringLiteral("SubStr"), 2, 3, SubStr);
    t.Add(QStringLiteral("Left"), 2, 2, LeftRight<true>);
    t.Add(QStringLiteral("Right"), 2, 2, LeftRight<false>);
    t.Add(QStringLiteral("Len"), 1, 1, Len);
    t.Add(QStringLiteral("Space"), 1, 1, Space);
    t.Add(QStringLiteral("Replicate"), 2, 2, Replicate);
    t.Add(QStringLiteral("PadL"), 2, 3, Pad<true>);
    t.Add(QStringLiteral("PadR"), 2, 3, Pad<false>);
    t.Add(QStringLiteral("Chr"), 1, 1, Chr);
    t.Add(QStringLiteral("Asc"), 1, 1, Asc);
    t.Add(QStringLiteral("At"), 2, 2, At);
    t.Add(QStringLiteral("Transform"), 2, 2, TransformFunction);
}

}  // namespace xbase
