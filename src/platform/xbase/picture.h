#pragma once

#include <optional>

#include <QDate>
#include <QString>
#include <QStringView>

#include "platform/xbase/user_locale.h"
#include "platform/xbase/value.h"

// Pictures: the format strings through which numbers, text, dates and logic values are shown
// (Transform) and read back from what was shown. A picture is an optional function part, "@"
// and letters up to the first blank, followed by a template:
//
//   functions  B left-justify   C " CR" after a positive   X " DB" after a negative
//              ( or ) a negative in parentheses: "(" takes the place of the first
//              character of the template's width and ")" follows   Z blank when zero   E European order
//              (day/month dates, swapped separators)   R template literals are inserted
//              ! upper case   D number read in date form   L logic read with English words
//   template   numbers: 9 # $ * digit positions, "." the decimal point, "," a thousand
//              separator shown only with a digit on its left; strings: A N X 9 # Y L !
//              value positions; logic: Y (Y/N) and L (T/F); anything else is a literal.
//
// The template's "." and "," show as the locale's separators (user_locale.h). A number that
// does not fit its template shows as asterisks over the template's width.
namespace xbase {

struct Picture {
    QString functions;  // upper case, without the "@"
    QString templ;      // everything after the blank that ends the function part
    bool hasFunctions = false;

    // Splits `picture` after upper-casing it whole.
    static Picture Parse(const QString& picture);
    bool Has(QChar function) const { return functions.contains(function); }
};

// ---- Showing values -------------------------------------------------------------------

// `value` by a numeric picture. Without a template the number is shown as Str() shows it:
// right-aligned in 10 characters, with `decimals` decimals (-1: none for a whole number,
// else the runtime's default decimals).
QString TransformNumber(double value, const QString& picture, int decimals = -1);
// The same with the separators of `locale` instead of the locale in force.
QString TransformNumber(double value, const QString& picture, int decimals,
                        const UserLocale& locale);
QString TransformString(const QString& value, const QString& picture);
// The date in the date format in force (runtime_settings.h); "@E" day/month/year. An
// empty date shows blanks and the format's separators.
QString TransformDate(QDate value, const QString& picture);
QString TransformLogic(bool value, const QString& picture);
// By the value's type; nil gives "".
QString Transform(const Value& value, const QString& picture);

// The text of an empty field for `picture`: template positions blank; in a numeric
// template "." and "," become the locale's separators; other characters are kept.
QString EmptyPictureText(const QString& picture, bool numeric);

// The type letter (N, C, D or L) an edit takes from its picture when nothing else says it:
// no picture C; a date function without a template D; a template with A, N, X or "!" C; a
// time template ("99:99") C; only Y and L positions L; any digit position N; otherwise C.
char PictureType(const QString& picture);

// ---- Reading shown text back ----------------------------------------------------------

// The value that `text` shows under `picture`. `type` is a type letter in either case
// (N, C, L, D); two characters ending in "0" ("N0") mark a nullable value. Any other letter
// gives nil. Never fails: characters that do not fit are dropped.
Value PicTextToValue(const QString& text, const QString& picture, const QString& type);
// A number, or nil when `nullable` and no digits were found.
Value PicTextToNumber(const QString& text, const QString& picture, bool nullable);
QString PicTextToString(const QString& text, const QString& picture, bool nullable);
bool PicTextToLogic(const QString& text, const QString& picture, bool nullable);
QDate PicTextToDate(const QString& text, const QString& picture, bool nullable);

// Val(): the number `text` begins with after leading blanks (sign, digits, the locale's
// decimal point, digits); 0 when it begins with none.
double ReadLocaleNumber(QStringView text);
// The same with `decimalPoint` as the decimal separator.
double ReadLocaleNumber(QStringView text, QChar decimalPoint);

// ---- Literal words --------------------------------------------------------------------

// The localised literal words 8193 to 8202 (8193 "T", 8194 "F", 8195 "TRUE", 8196 "FALSE",
// 8197 "Y", 8198 "N", 8199 "YES", 8200 "NO"; 8201 and 8202 empty until set). Returns the
// word as it was before the call; `newText` replaces it, `clear` without a new text empties
// it. Identifiers outside the range give "" and change nothing.
QString SetLiteral(int id, const std::optional<QString>& newText = std::nullopt,
                   bool clear = false);

}  // namespace xbase
