#pragma once

#include <optional>

#include <QString>
#include <QStringView>

#include "controls/fieldspec.h"
#include "platform/xbase/user_locale.h"

// What a numeric edit formats its text with, free of any widget: the picture of its formatted
// string, its field specification, the formatted string's type, the edit's length and the
// locale's symbols, handed in. SETFIELD and the right-to-left keying work on it.
struct NumberField {
    QString picture;                     // the formatted string's picture; "" for none
    std::optional<FieldSpec> fieldSpec;  // formats instead of the picture when set
    char type = 'N';                     // N, or C for a time picture ("99:99")
    int length = 0;                      // the edit's Length: the template's width
    xbase::UserLocale symbols;           // decimal and thousand separators, currency
    QString stripSet;                    // characters removed before a text is read

    // The decimals keyed: the field specification's (none when the picture has no "."),
    // else the digit positions behind the picture's last ".".
    int Decimals() const;
    // `value` shown by the field specification when one is set, else by the picture.
    QString Format(double value) const;
    // SETFIELD: `text` stripped of `stripSet` and read as a number times `sign`, then
    // formatted again. A time text (":" and no thousand separator) takes no sign. A negative
    // shown in parentheses or with "DB" stays negative. `minusPending` is cleared when the
    // number is not zero.
    QString SetField(const QString& text, int sign, bool& minusPending) const;
    QString SetField(const QString& text, int sign) const;
    // The number a text begins with (leading blanks, sign, digits, decimal separator).
    double Number(QStringView text) const;

    // True when `text` shows a negative by marks rather than a "-": in parentheses (picture
    // function "(") or followed by "DB" (function "X").
    static bool MarkedNegative(const QString& text);
    // `text` with those marks blanked, each character where it stood: every parenthesis, and
    // a "DB" at its end.
    static QString BlankMarks(const QString& text);
};
