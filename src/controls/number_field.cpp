/*
 * Formats numbers as edit text and reads edit text back, using only the struct's own fields.
 * SetField makes the round trip: it strips the text, reads it with Number, applies the sign and
 * hands the result to Format. MarkedNegative has to see a text before its marks are stripped or
 * blanked, because they may be the only trace of the sign.
 */
#include "controls/number_field.h"

#include "platform/xbase/picture.h"

namespace {

bool IsDigitPosition(QChar c) { return c == u'9' || c == u'#' || c == u'$' || c == u'*'; }

}  // namespace

int NumberField::Decimals() const {
    const bool fieldDecimals = fieldSpec && !fieldSpec->isEmpty();
    // A specification with 2 decimals under the picture "999" keys none.
    if (fieldDecimals && !picture.isEmpty() && !picture.contains(u'.')) return 0;
    if (fieldDecimals) return fieldSpec->Decimals();
    const qsizetype point = picture.lastIndexOf(u'.');
    if (point < 0) return 0;
    // Digit positions, not characters: a currency symbol written behind the template is
    // no decimal.
    int count = 0;
    // "999.99 EUR" counts 2, stopping at the blank.
    for (qsizetype i = point + 1; i < picture.size() && IsDigitPosition(picture[i]); ++i) {
        ++count;
    }
    return count;
}

QString NumberField::Format(double value) const {
    if (fieldSpec && !fieldSpec->isEmpty()) {
        // Only a non-numeric specification without a picture takes this way; the others have a
        // picture or get the template of their width.
        if (fieldSpec->ValType() != 'N' && fieldSpec->Picture().isEmpty()) {
            return fieldSpec->Transform(xbase::Value(value));
        }
        return xbase::TransformNumber(value, fieldSpec->NumberPicture(), -1, symbols);
    }
    return xbase::TransformNumber(value, picture, -1, symbols);
}

double NumberField::Number(QStringView text) const {
    return xbase::ReadLocaleNumber(text, symbols.decimalPoint);
}

QString NumberField::SetField(const QString& text, int sign, bool& minusPending) const {
    const bool time = !text.contains(symbols.thousandsSeparator) && text.contains(u':');
    if (time) {
        QString digits = text;
        digits.remove(u':');
        // "12:30" is read as 1230 and formatted again; minusPending stays as it was.
        return Format(Number(digits.trimmed()));
    }
    // A negative shown in parentheses or with "DB" stays negative: the stripping below would
    // otherwise lose its only sign.
    const bool marked = MarkedNegative(text);
    QString digits;
    for (QChar c : text) {
        if (!stripSet.contains(c)) digits += c;
    }
    // With the parentheses in stripSet, "(12.50)" reads as 12.5 and the mark makes it -12.5; a
    // sign of -1 turns that back to 12.5.
    const double number = Number(digits) * sign * (marked ? -1 : 1);
    // Zero keeps the pending minus, so it can wait for a digit that gives it something to negate.
    if (minusPending && number != 0) minusPending = false;
    return Format(number);
}

QString NumberField::SetField(const QString& text, int sign) const {
    bool unused = false;
    return SetField(text, sign, unused);
}

bool NumberField::MarkedNegative(const QString& text) {
    const QString trimmed = text.trimmed();
    // Both parentheses are needed: "(12" alone is not marked.
    return (trimmed.startsWith(u'(') && trimmed.endsWith(u')')) ||
           trimmed.endsWith(QStringLiteral("DB"));
}

QString NumberField::BlankMarks(const QString& text) {
    QString plain = text;
    plain.replace(u'(', u' ').replace(u')', u' ');
    qsizetype end = plain.size();
    while (end > 0 && plain[end - 1] == u' ') --end;
    // Blanks replace the marks one for one, so "(12.50)" becomes " 12.50 " and caret offsets still
    // hold.
    if (end >= 2 && plain.mid(end - 2, 2) == QLatin1String("DB"))
        plain.replace(end - 2, 2, QStringLiteral("  "));
    return plain;
}
