#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <QString>
#include <QStringView>

#include "platform/core/status.h"
#include "platform/xbase/value.h"

// Quantity texts as a cook types them ("1 1/2") and the loose number conversions the windows
// and report expressions use. All pure; none keeps state.

// The program-wide reading of a text as a number: leading blanks skipped, then an optional
// sign, digits and one decimal point; 0 when the text begins with no number ("1/2" reads 1,
// "abc" reads 0). The decimal mark is the point. A number too large to hold reads 0, so no
// infinity ever comes out of a text.
double ReadNumber(QStringView text);

namespace quantities_detail {
inline constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
inline constexpr int kMaxDecimals = 15;
}  // namespace quantities_detail

// `x` rounded to `decimals` places, halves away from zero. A tiny tolerance absorbs the
// binary representation, so 1.005 rounds to 1.01 as it reads. Negative decimals count as 0.
// Inline: totals round every nutrient of every line, and the divisions of a loop overlap.
inline double RoundDecimals(double x, int decimals) {
    if (!std::isfinite(x)) return x;
    if (decimals < 0) decimals = 0;
    if (decimals > quantities_detail::kMaxDecimals) return x;
    const double p = quantities_detail::kPowersOfTen[decimals];
    const double scaled = x * p;
    const double magnitude = std::fabs(scaled);
    if (magnitude >= 1e15) return x;  // no fraction left to round at this size
    // Below 1e15 the whole part fits an integer: cutting it off is floor, without the call.
    double whole = double(int64_t(magnitude));
    const double rest = magnitude - whole;
    // Sums and products of decimal values land a few ulps off a half (1.005 * 100 is
    // 100.49999999999999); treat anything that close as the half it stands for.
    const double tolerance = std::max(1.0, magnitude) * 1e-13;
    // Without branches: whether a value rounds up is as good as random in a total.
    whole += rest >= 0.5 - tolerance ? 1.0 : 0.0;
    const double rounded = std::copysign(whole, x) / p;
    return rounded + 0.0;  // never a negative zero: -0 + 0 is +0, any other value is kept
}

// `x` written with exactly `decimals` places (0 to 15), no padding ("12.500").
QString FormatFixed(double x, int decimals);

// Quantity text to number: blank-separated parts, each a number or a fraction written with
// a slash, added up and rounded to 3 decimals ('1 1/2' gives 1.5, '2 3' gives 5). A fraction
// whose denominator reads 0 ('1/0', '1/', '1/x') adds 0.
double FCANTIDAD(QStringView text);

// Whether `text` is a quantity as a cook writes it: nothing (blanks only, which is 0), a number
// without sign ("2", "1.5", ".5"), a fraction of whole numbers ("3/4"), or a whole number,
// blanks and such a fraction ("1 1/2"). Any other text ("abc", "1..2", "l/2", "2 3", "1/0",
// "-1") is not: FCANTIDAD would read it as some other quantity, often 0, and a line whose
// quantity is 0 is deleted when it is saved.
bool IsQuantityText(QStringView text);

// The quantity a cell takes from the text typed into it: FCANTIDAD of the text, or, when the
// text is no quantity (IsQuantityText) or reads `limit` or more, a refusal whose message tells
// the cook what to write.
core::Result<double> ReadQuantityText(QStringView text,
                                      double limit = std::numeric_limits<double>::infinity());

// Number to quantity text: the whole part and a blank, then one of the nine common fractions
// ("1/8" ... "7/8"); any other fraction gives the whole number with three decimals instead
// ('1.200'). 2 gives "2 " (with its blank), 0 gives "". A negative number is written with
// three decimals ('-2.000').
QString FCANTCARACTER(double quantity);

// Any value to a decimal number: a number unchanged, a text through ReadNumber, else 0.
double VALORF(const xbase::Value& value);

// Any value to an unsigned 32-bit whole number: VALORF, then truncated towards zero and held
// within 0 .. 4294967295 (a negative number gives 0).
uint32_t VALOR(const xbase::Value& value);

// Ratio as percentage text: "N/A" when `total` is 0, else value / total rounded to `decimals`
// places and written with them, followed by "%" ("0.25%" for 1, 4, 2). The quotient is not
// multiplied by 100: report files expect that.
QString REDONDO(double value, double total, int decimals);
