#pragma once

#include <QString>
#include <QStringView>

#include "platform/core/codepage.h"
#include "platform/xbase/value.h"

// The binary operators of the expression language on dynamically typed values, with xBase
// rules: "+" joins strings, "-" joins them moving the left side's trailing blanks to the end,
// dates take and give days, "=" on strings is the non-exact comparison (the right side a
// prefix of the left; an empty right side matches) and "==" the exact one. Strings order by
// their Windows-1252 bytes, as index keys do.
namespace xbase {

enum class BinaryOp {
    kAdd, kSubtract, kMultiply, kDivide, kModulo, kPower,
    kEqual, kExactEqual, kNotEqual, kLess, kLessEqual, kGreater, kGreaterEqual, kContains,
};

// xBase Empty(): nil, zero, an empty date, false, or a string of blanks, tabs and line ends.
bool IsEmpty(const Value& v);

// The operator as written ("+", "==", "$"...), for messages.
QString OperatorText(BinaryOp op);

// Applies `op`. On a type mismatch, a zero divisor or a result that is not a finite number,
// returns false and sets `error` to a message without position.
bool ApplyBinary(BinaryOp op, const Value& left, const Value& right, Value& out, QString& error);

// Orders two strings by Windows-1252 bytes: negative, 0 or positive. `exact` false gives the
// non-exact rule of "=" and "<": when the left side is longer and starts with the right side
// they are equal.
int CompareStrings(QStringView left, QStringView right, bool exact);

// The Windows-1252 byte of a character, for ordering; characters outside the code page
// rank after every byte.
inline unsigned Cp1252Rank(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    const char b = core::ToCp1252Char(c);
    if (b == '?') return 0x10000u + u;
    return static_cast<unsigned char>(b);
}

}  // namespace xbase
