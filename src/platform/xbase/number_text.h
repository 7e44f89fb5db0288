#pragma once

#include <QString>
#include <QStringView>

// Numbers to text and back as the xBase runtime does it. Rounding is half away from zero on
// the number's shortest decimal form (the digits a person would write for it), so 2.675 at two
// decimals is 2.68 although the nearest double lies a hair below 2.675.
namespace xbase {

// Largest width and number of decimals the formatting accepts.
inline constexpr int kMaxNumberWidth = 255;
inline constexpr int kMaxDecimals = 64;

// `value` rounded to `decimals` (0..kMaxDecimals) and written with exactly that many decimals,
// with a leading '-' for negatives and no padding: "-12.50". A value that rounds to zero has
// no sign. Non-finite values give "".
QString NumberToFixed(double value, int decimals);

// Str(value, width, decimals): the fixed text right-aligned in `width` characters, or `width`
// asterisks when it does not fit. REQUIRES: 1 <= width <= kMaxNumberWidth,
// 0 <= decimals <= kMaxDecimals.
QString FormatNumber(double value, int width, int decimals);

// Str(value) without a width: a whole number in 10 characters (more when it needs them), a
// number with a fraction with Decimals() decimals in 11 + Decimals() characters.
QString FormatNumberDefault(double value);

// Round(value, decimals), half away from zero on the shortest decimal form. Negative
// decimals round to tens, hundreds...
double RoundDecimal(double value, int decimals);

// Val(text): the number the text begins with after leading blanks (sign, digits, one '.'),
// 0 when it begins with none.
double ReadNumber(QStringView text);

}  // namespace xbase
