#pragma once

#include <QDate>
#include <QMetaType>

#include "platform/xbase/value.h"

// The earliest and latest dates a calendar offers. An empty date leaves the range open on
// its side.
class WMDATERANGE {
public:
    WMDATERANGE() = default;
    // Each argument may be a date, a date text in the program's date format (an invalid text
    // gives the empty date), or empty; any other kind gives the empty date.
    WMDATERANGE(const xbase::Value& earliest, const xbase::Value& latest);

    QDate MIN;
    QDate MAX;

    // Whether `d` lies before a set minimum or after a set maximum.
    bool Outside(const QDate& d) const {
        return (MIN.isValid() && d < MIN) || (MAX.isValid() && d > MAX);
    }

    // Reads a date text in the program's date format.
    static QDate DateFromText(const QString& text);
};

Q_DECLARE_METATYPE(WMDATERANGE)
