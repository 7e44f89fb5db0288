#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

// Dates to and from text by a date format such as "mm/dd/yy" or "dd/mm/yyyy" (DToC, CToD).
namespace xbase {

// The date written in `format`; an empty date gives the format's shape with blanks in place
// of the digits ("  /  /  ").
QString DateToText(QDate date, QStringView format);

// The date a text spells in `format`: up to three numbers, in the order the format puts day,
// month and year, separated by anything that is not a digit. Two-digit years fall in the
// hundred years from `epoch`. A blank text, or one that spells no valid date, gives the
// empty date.
QDate TextToDate(QStringView text, QStringView format, int epoch);

// DToS: "YYYYMMDD", or 8 blanks for the empty date.
QString DateToSortable(QDate date);

}  // namespace xbase
