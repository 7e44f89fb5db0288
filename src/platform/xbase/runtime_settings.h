#pragma once

#include <functional>

#include <QDateTime>
#include <QString>

// Program-wide settings that the expression functions read, as the xBase runtime keeps them:
// the clock behind Date() and Time(), the date format of DToC/CToD, the epoch that places
// two-digit years, and the default number of decimals of Str() for numbers with a fraction.
// One GUI thread reads and changes them; tests set them and put them back.
namespace xbase {

// The clock: local date and time. Tests inject a fixed one; an empty function restores the
// system clock.
using Clock = std::function<QDateTime()>;
void SetClock(Clock clock);
QDateTime Now();

// The date format for DToC/CToD: "mm/dd/yy" (American) unless changed. Letters d, m and y in
// either case; "yyyy" shows four-digit years. Any other characters are literal separators.
void SetDateFormat(const QString& format);
const QString& DateFormat();

// The first year of the hundred that two-digit years fall in (1900: "26" is 1926).
void SetEpoch(int year);
int Epoch();

// Decimals that Str() without a width uses for a number that has a fraction.
void SetDecimals(int decimals);
int Decimals();

}  // namespace xbase
