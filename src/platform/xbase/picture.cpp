/*
 * Formats values for display by an xBase picture, which is an optional "@" part with function
 * letters followed by a template with one character per output position. Transform picks the
 * formatter by the value's type, and each formatter parses the picture itself. Numbers take the
 * longest path: they are rounded to the template's decimals, filled in from the right, and then
 * changed in place by the function letters, whose order matters because later steps look at what
 * earlier ones wrote. EmptyPictureText and PictureType use only the picture, without a value.
 */
#include "platform/xbase/picture.h"

#include <cmath>

#include <QLocale>

#include "platform/xbase/date_text.h"
#include "platform/xbase/number_text.h"
#include "platform/xbase/runtime_settings.h"
#include "platform/xbase/user_locale.h"

namespace xbase {
namespace {

// Stands in a template for a "$" or "*" that is shown as it is.
constexpr QChar kLiteralMark(0xE000);

bool IsNumberDigitPos(QChar c) {
    return c == u'9' || c == u'#' || c == u'$' || c == u'*';
}

bool IsStringValuePos(QChar c) {
    return c == u'A' || c == u'N' || c == u'X' || c == u'9' || c == u'#' || c == u'Y' ||
           c == u'L' || c == u'!';
}

// Fills the integer positions of `out` (left of `end`) with `intDigits` from the right and
// places a pending minus in front of them. False when the number does not fit.
bool FillIntegerPart(QString& out, const QString& tmpl, qsizetype end, const QString& intDigits,
                     bool minus, const UserLocale& loc) {
    // Walks leftwards, so the digits end up against the decimal point. With "9,999", 1234 gives
    // "1,234", while -123 gives " -123": once the digits run out, the comma's place is free for
    // the minus.
    qsizetype i = intDigits.size() - 1;
    bool signPlaced = !minus;
    for (qsizetype j = end - 1; j >= 0; --j) {
        QChar c = tmpl[j];
        if (IsNumberDigitPos(c) || c == u',') {
            if (i >= 0 && IsNumberDigitPos(c)) {
                out[j] = intDigits[i--];
            } else if (i >= 0) {
                out[j] = loc.thousandsSeparator;
            } else if (!signPlaced) {
                out[j] = u'-';
                signPlaced = true;
            } else {
                // Leading places keep "*" or "$" as fill. Others turn blank, and so does a comma
                // with no digits to its left.
                out[j] = (c == u'*' || c == u'$') ? c : QChar(u' ');
            }
        } else {
            out[j] = c;
        }
    }
    // Fails when digits are left over, or when a minus found no place: -12 does not fit "99".
    return i < 0 && signPlaced;
}

}  // namespace

// The first blank ends the function letters, so "@Z 999" gives "Z" and "999", and "@!" has no
// template. Upper-casing covers the whole picture, including the literal text in its template.
Picture Picture::Parse(const QString& picture) {
    Picture p;
    QString up = picture.toUpper();
    if (up.startsWith(u'@')) {
        p.hasFunctions = true;
        qsizetype blank = up.indexOf(u' ');
        if (blank < 0) {
            p.functions = up.mid(1);
        } else {
            p.functions = up.mid(1, blank - 1);
            p.templ = up.mid(blank + 1);
        }
    } else {
        p.templ = up;
    }
    return p;
}

QString TransformNumber(double value, const QString& picture, int decimals) {
    return TransformNumber(value, picture, decimals, CurrentLocale());
}

QString TransformNumber(double value, const QString& picture, int decimals,
                        const UserLocale& loc) {
    // Infinities and NaN are shown as zero, because NumberToFixed gives an empty text for them,
    // which has no digits to place.
    if (!std::isfinite(value)) value = 0;
    const Picture p = Picture::Parse(picture);
    const QString shownTmpl = p.templ.trimmed();
    QString tmpl = shownTmpl;
    if (tmpl.isEmpty()) {
        // Negative `decimals` means not given: a whole number then gets none, others get
        // Decimals(). With two decimals the template is 13 characters wide.
        int dec = decimals >= 0 ? decimals : (value == std::trunc(value) ? 0 : Decimals());
        tmpl = QString(10, u'9');
        if (dec > 0) tmpl += u'.' + QString(dec, u'9');
    }
    // "$" and "*" fill the blank positions in front of a number; after the first "9" or "#"
    // they are literals (a currency sign behind the number).
    const qsizetype firstDigit = [&] {
        for (qsizetype j = 0; j < tmpl.size(); ++j) {
            if (tmpl[j] == u'9' || tmpl[j] == u'#') return j;
        }
        return tmpl.size();
    }();
    // Left as they are, these would count as digit places. Marked, they let 12 in "999$" come out
    // as " 12$".
    for (qsizetype j = firstDigit; j < tmpl.size(); ++j) {
        if (tmpl[j] == u'$' || tmpl[j] == u'*') tmpl[j] = kLiteralMark;
    }
    const qsizetype dp = tmpl.indexOf(u'.');
    const qsizetype intEnd = dp < 0 ? tmpl.size() : dp;
    int fracDigits = 0;
    for (qsizetype j = intEnd + 1; j < tmpl.size(); ++j) fracDigits += IsNumberDigitPos(tmpl[j]);

    // Rounding comes before the fit is tested: 9.99 in "9.9" becomes 10.0, which needs two places
    // before the point and so gives "***".
    const QString fixed = NumberToFixed(std::fabs(value), fracDigits);
    // Judged on the rounded text, so -0.004 in "9.99" counts as zero: it gets no sign, bracket or
    // suffix, and "Z" blanks it.
    const bool zero = fixed.count(u'0') + fixed.count(u'.') == fixed.size();
    if (zero && p.Has(u'Z')) return QString(tmpl.size(), u' ');
    const bool negative = value < 0 && !zero;
    const bool parens = negative && (p.Has(u'(') || p.Has(u')'));
    const bool debit = negative && p.Has(u'X');
    const bool credit = !negative && !zero && p.Has(u'C');

    qsizetype dot = fixed.indexOf(u'.');
    QString intDigits = dot < 0 ? fixed : fixed.left(dot);
    const QString fracText = dot < 0 ? QString() : fixed.mid(dot + 1);
    bool hasIntPositions = false;
    for (qsizetype j = 0; j < intEnd; ++j) hasIntPositions |= IsNumberDigitPos(tmpl[j]);
    // A template such as ".99" has no place for the 0 of 0.50. Dropping it gives ".50" where the
    // number would otherwise fail to fit.
    if (intDigits == u"0" && fracDigits > 0 && !hasIntPositions) intDigits.clear();

    QString out = tmpl;
    // The minus is asked for only when neither brackets nor " DB" will show that the number is
    // negative.
    if (!FillIntegerPart(out, tmpl, intEnd, intDigits, negative && !parens && !debit, loc)) {
        return QString(tmpl.size(), u'*');
    }
    if (dp >= 0) {
        out[dp] = loc.decimalPoint;
        qsizetype k = 0;
        for (qsizetype j = dp + 1; j < tmpl.size(); ++j) {
            if (IsNumberDigitPos(tmpl[j])) out[j] = fracText[k++];
            else if (tmpl[j] == u',') out[j] = loc.thousandsSeparator;
        }
    }
    for (qsizetype j = 0; j < tmpl.size(); ++j) {
        if (tmpl[j] == kLiteralMark) out[j] = shownTmpl.isEmpty() ? QChar(u' ') : shownTmpl[j];
    }
    // Swaps the two separators, so 1,234.50 becomes 1.234,50 in a locale that uses the comma for
    // thousands. The test on `out` passes over commas whose place holds a blank, a fill character
    // or the minus.
    if (p.Has(u'E')) {
        for (qsizetype j = 0; j < tmpl.size(); ++j) {
            if (tmpl[j] == u'.' && out[j] == loc.decimalPoint) out[j] = loc.thousandsSeparator;
            else if (tmpl[j] == u',' && out[j] == loc.thousandsSeparator) out[j] = loc.decimalPoint;
        }
    }
    if (parens) {
        // The bracket takes the place of the first character of the template's width, as
        // xBase engines show it; a number that fills that character has no room for it.
        if (out[0].isDigit()) return QString(tmpl.size(), u'*');
        // The closing bracket makes the text one longer than the template: -12 in "9999" becomes
        // "( 12)".
        out[0] = u'(';
        out += u')';
    }
    if (debit) out += QStringLiteral(" DB");
    if (credit) out += QStringLiteral(" CR");
    if (p.Has(u'B')) {
        // The width is taken after the brackets and suffixes are added, so moving the text to the
        // left keeps its full length.
        qsizetype width = out.size();
        out = out.trimmed().leftJustified(width, u' ');
    }
    return out;
}

// The template sets the length: missing characters become blanks and surplus ones are dropped. For
// "5551234", "@R 999-9999" gives "555-1234", but without "R" the dash uses up the 1 and the result
// is "555-234 ".
QString TransformString(const QString& value, const QString& picture) {
    const Picture p = Picture::Parse(picture);
    QString s = p.Has(u'!') ? value.toUpper() : value;
    if (p.templ.isEmpty()) return s;
    QString out;
    qsizetype k = 0;
    for (QChar c : p.templ) {
        if (IsStringValuePos(c)) {
            QChar ch = k < s.size() ? s[k] : QChar(u' ');
            out += c == u'!' ? ch.toUpper() : ch;
            ++k;
        } else {
            out += c;
            // Without "R" a literal takes the place of the character under it.
            if (!p.Has(u'R')) ++k;
        }
    }
    return out;
}

// The template plays no part here. "E" forces day, month, year order and keeps the four-digit year
// if the current date format has one.
QString TransformDate(QDate value, const QString& picture) {
    const Picture p = Picture::Parse(picture);
    QString format = DateFormat();
    if (p.Has(u'E')) {
        format = format.contains(QStringLiteral("yyyy"), Qt::CaseInsensitive)
                     ? QStringLiteral("dd/mm/yyyy")
                     : QStringLiteral("dd/mm/yy");
    }
    return DateToText(value, format);
}

// Only the first "Y" or "L" is filled in, as Y/N or T/F, and the rest of the template is kept.
// With neither present the result is a bare T or F.
QString TransformLogic(bool value, const QString& picture) {
    const Picture p = Picture::Parse(picture);
    const QString tmpl = p.templ.trimmed();
    qsizetype pos = -1;
    for (qsizetype j = 0; j < tmpl.size() && pos < 0; ++j) {
        if (tmpl[j] == u'Y' || tmpl[j] == u'L') pos = j;
    }
    if (pos < 0) return value ? QStringLiteral("T") : QStringLiteral("F");
    QString out = tmpl;
    out[pos] = tmpl[pos] == u'Y' ? QChar(value ? u'Y' : u'N') : QChar(value ? u'T' : u'F');
    return out;
}

QString Transform(const Value& value, const QString& picture) {
    switch (value.type()) {
        case Value::Type::kNumber: return TransformNumber(value.number(), picture);
        case Value::Type::kString: return TransformString(value.string(), picture);
        case Value::Type::kDate: return TransformDate(value.date(), picture);
        case Value::Type::kLogic: return TransformLogic(value.logic(), picture);
        case Value::Type::kNil: break;
    }
    return QString();
}

// Blanks the value places and keeps the literals, so "999-9999" gives "   -    ". Only with
// `numeric` do "." and "," follow the locale.
QString EmptyPictureText(const QString& picture, bool numeric) {
    const Picture p = Picture::Parse(picture);
    const UserLocale& loc = CurrentLocale();
    QString out;
    for (QChar c : p.templ) {
        if (IsStringValuePos(c)) out += u' ';
        else if (numeric && c == u'.') out += loc.decimalPoint;
        else if (numeric && c == u',') out += loc.thousandsSeparator;
        else out += c;
    }
    return out;
}

char PictureType(const QString& picture) {
    const Picture p = Picture::Parse(picture);
    const QString tmpl = p.templ.trimmed();
    if (picture.trimmed().isEmpty()) return 'C';
    // Without a template the function letters decide. With one they are ignored, so "@E 999" is a
    // number.
    if (tmpl.isEmpty()) return (p.Has(u'D') || p.Has(u'E')) ? 'D' : 'C';
    // A time pattern would otherwise pass for a number because of its nines.
    if (tmpl.contains(QStringLiteral("99:99"))) return 'C';
    bool digits = false, logic = false;
    for (QChar c : tmpl) {
        // One such character settles it as text, even after digit places.
        if (c == u'A' || c == u'N' || c == u'X' || c == u'!') return 'C';
        digits |= IsNumberDigitPos(c);
        logic |= c == u'Y' || c == u'L';
    }
    if (logic && !digits) return 'L';
    return digits ? 'N' : 'C';
}

}  // namespace xbase
