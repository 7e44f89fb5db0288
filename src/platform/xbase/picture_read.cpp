// Reading a shown text back into a value by its picture.
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/xbase/date_text.h"
#include "platform/xbase/picture.h"
#include "platform/xbase/runtime_settings.h"
#include "platform/xbase/user_locale.h"

namespace xbase {
namespace {

bool IsNumberDigitPos(QChar c) {
    return c == u'9' || c == u'#' || c == u'$' || c == u'*';
}

// Letters are tested in upper case only, which suffices because Picture::Parse upper-cases the
// whole picture, template included.
bool IsStringValuePos(QChar c) {
    return c == u'A' || c == u'N' || c == u'X' || c == u'9' || c == u'#' || c == u'Y' ||
           c == u'L' || c == u'!';
}

// A number in date form ("@D"): the month, day and year pieces cut out of the text where the
// date format has them, joined in the order they stand there.
double NumberInDateForm(const QString& text) {
    // With "mm/dd/yy" in force the pieces stand at 0, 3 and 6, so "12/25/26" is cut into "12",
    // "25", "26" and read as 122526.
    const QString f = DateFormat().toUpper();
    struct Piece {
        qsizetype pos;
        qsizetype width;
    };
    std::array<Piece, 3> pieces{Piece{f.indexOf(QStringLiteral("MM")), 2},
                                Piece{f.indexOf(QStringLiteral("DD")), 2},
                                Piece{-1, 0}};
    // The four-letter year is looked for first: "YY" would also be found inside "YYYY", and only
    // two digits of the year would be cut.
    qsizetype y4 = f.indexOf(QStringLiteral("YYYY"));
    pieces[2] = y4 >= 0 ? Piece{y4, 4} : Piece{f.indexOf(QStringLiteral("YY")), 2};
    std::sort(pieces.begin(), pieces.end(),
              [](const Piece& a, const Piece& b) { return a.pos < b.pos; });
    QString joined;
    for (const Piece& piece : pieces) {
        // A part that the format lacks has position -1; it sorts to the front and is left out
        // here.
        if (piece.pos >= 0) joined += text.mid(piece.pos, piece.width);
    }
    return ReadLocaleNumber(joined.trimmed());
}

// Stops at the first character that is not a digit, so "50 kg" gives "50"; DigitsOf instead skips
// such characters and goes on, so "1,234" gives "1234".
QString LeadingDigits(QStringView s) {
    qsizetype k = 0;
    while (k < s.size() && s[k].isDigit()) ++k;
    return s.left(k).toString();
}

QString DigitsOf(QStringView s) {
    QString out;
    for (QChar c : s) {
        if (c.isDigit()) out += c;
    }
    return out;
}

// Walks the text and the template aligned on their decimal points, gathering digits.
// REQUIRES: `tmpl` not empty.
Value ReadByTemplate(const QString& t, const QString& tmpl, bool nullable, int& sign) {
    const QChar sep = CurrentLocale().decimalPoint;
    const qsizetype n = t.size();
    const qsizetype m = tmpl.size();
    // `h` and `p` are the places of the decimal point in text and template, counted from 1, or one
    // past the end when there is none. Their difference is the shift that lines up the units
    // digits.
    const qsizetype h = t.contains(sep) ? t.indexOf(sep) + 1 : n + 1;
    const qsizetype p = tmpl.contains(u'.') ? tmpl.indexOf(u'.') + 1 : m + 1;
    qsizetype i = 0;  // last text position used, counted from 1
    qsizetype j = 1;
    QString buf;
    if (h > p) {
        // Integer digits that stand left of the template are part of the number all the same.
        i = h - p;
        buf = DigitsOf(QStringView(t).left(i));
    } else {
        // A text shorter than the template on the left starts further into it: "12.5" by "999.99"
        // has h = 3 and p = 4, so its "1" meets the second 9.
        j = p - h + 1;
    }
    bool met = false;
    QString intDigits;
    for (; j <= m; ++j) {
        // Leaving here sets `i` to n + 1, so the step after the loop that gathers leftover text
        // finds nothing to add.
        if (++i > n) break;
        const QChar ch = t[i - 1];
        // The first separator closes the integer part; from here `buf` gathers decimals.
        if (ch == sep && !met) {
            intDigits = buf;
            buf.clear();
            met = true;
        }
        if (IsNumberDigitPos(tmpl[j - 1])) {
            // A minus is only noted in `sign`; the value returned is a magnitude, which
            // PicTextToNumber negates.
            if (ch.isDigit()) buf += ch;
            else if (ch == u'-') sign = -1;
        }
    }
    // Decimals beyond the template still count; whatever follows them (letters) does not.
    if (i < n) buf += met ? LeadingDigits(QStringView(t).mid(i)) : DigitsOf(QStringView(t).mid(i));
    if (met) {
        if (intDigits.isEmpty() && buf.isEmpty() && nullable) return Value();
        QString number = (intDigits.isEmpty() ? QStringLiteral("0") : intDigits);
        if (!buf.isEmpty()) number += u'.' + buf;
        return Value(number.toDouble());
    }
    if (buf.isEmpty()) return nullable ? Value() : Value(0);
    return Value(buf.toDouble());
}

}  // namespace

double ReadLocaleNumber(QStringView text) {
    return ReadLocaleNumber(text, CurrentLocale().decimalPoint);
}

double ReadLocaleNumber(QStringView text, QChar sep) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ') ++i;
    // `s` collects only the accepted prefix, with "." for `sep`, so "12abc" converts as "12". A
    // lone sign fails to convert and gives 0.
    QString s;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) s += text[i++];
    while (i < text.size() && text[i].isDigit()) s += text[i++];
    if (i < text.size() && text[i] == sep) {
        s += u'.';
        ++i;
        while (i < text.size() && text[i].isDigit()) s += text[i++];
    }
    bool ok = false;
    double v = s.toDouble(&ok);
    return ok ? v : 0.0;
}

Value PicTextToNumber(const QString& text, const QString& picture, bool nullable) {
    const Picture pic = Picture::Parse(picture);
    QString t = text.trimmed();
    int sign = 1;
    if (pic.hasFunctions) {
        bool parens = false;
        // Markers are peeled from the outside in: "DB" goes first, so that a closing parenthesis
        // before it is then at the end of the text. Both set the sign rather than flip it, so "(5)
        // DB" is still negative.
        if (pic.Has(u'X') && t.endsWith(QStringLiteral("DB"))) {
            sign = -1;
            t = t.chopped(2).trimmed();
        }
        if ((pic.Has(u'(') || pic.Has(u')')) && t.size() >= 2 && t.startsWith(u'(') &&
            t.endsWith(u')')) {
            sign = -1;
            t = t.mid(1, t.size() - 2).trimmed();
            parens = true;
        }
        if (!parens && pic.Has(u'C') && t.endsWith(QStringLiteral("CR"))) {
            t = t.chopped(2).trimmed();
        }
        // The original text is passed, not `t`, because the pieces are cut at fixed positions that
        // trimming would shift. The sign found above plays no part in this form.
        if (pic.Has(u'D')) return Value(NumberInDateForm(text));
    }
    const QString tmpl = pic.templ.trimmed();
    // Minus signs that the template has as literals do not count: "123-45" by "999-99" stays
    // positive, while "5-" without a template is negative.
    if (t.count(u'-') > tmpl.count(u'-')) sign = -1;
    // ReadLocaleNumber applies a leading minus itself; fabs removes it so that the sign is not
    // applied twice.
    Value v = tmpl.isEmpty() ? Value(std::fabs(ReadLocaleNumber(t)))
                             : ReadByTemplate(t, tmpl, nullable, sign);
    // Nil passes through unchanged, and zero is not negated, which would give a negative zero.
    if (sign < 0 && v.isNumber() && v.number() != 0) v = Value(-v.number());
    return v;
}

QString PicTextToString(const QString& text, const QString& picture, bool nullable) {
    const Picture pic = Picture::Parse(picture);
    QString out = text;
    // Under "R" the literals are not part of the value, so text at their positions is skipped:
    // "555-1234" by "999-9999" gives "5551234". Without "R" the text is taken as it stands.
    if (pic.Has(u'R') && !pic.templ.isEmpty()) {
        out.clear();
        qsizetype k = 0;
        for (qsizetype j = 0; j < pic.templ.size() && k < text.size(); ++j, ++k) {
            if (IsStringValuePos(pic.templ[j])) out += text[k];
        }
        // Text longer than the template is kept, not cut off.
        if (k < text.size()) out += text.mid(k);
    }
    // Blank text becomes a null string only when nullable; otherwise its blanks are returned.
    if (nullable && out.trimmed().isEmpty()) return QString();
    return out;
}

bool PicTextToLogic(const QString& text, const QString& picture, bool nullable) {
    const Picture pic = Picture::Parse(picture);
    const QString t = text.trimmed();
    if (t.isEmpty() && nullable) return false;
    const QString tmpl = pic.templ.trimmed();
    QStringList words;
    if (tmpl.contains(u'L') || pic.Has(u'L')) {
        words = {QStringLiteral("TRUE"), QStringLiteral(".T."), QStringLiteral("T"),
                 QStringLiteral("YES"), QStringLiteral("Y")};
    } else {
        // SetLiteral with only an identifier reads the word and changes nothing, so words set at
        // run time take effect on the next call.
        words = {SetLiteral(8195), QStringLiteral(".T."), SetLiteral(8193), SetLiteral(8199),
                 SetLiteral(8197)};
    }
    QString candidate;
    if (tmpl.isEmpty()) {
        candidate = t.toUpper();
    } else if (pic.Has(u'R')) {
        // The character under the first Y or L decides: "(Y)" by "(Y)" takes position 1.
        for (qsizetype j = 0; j < tmpl.size(); ++j) {
            if (tmpl[j] == u'Y' || tmpl[j] == u'L') {
                if (j >= text.size()) return false;
                candidate = text[j].toUpper();
                break;
            }
        }
        if (candidate.isEmpty()) return false;
    } else {
        candidate = text.left(1).toUpper();
    }
    // Text that matches no true word gives false, whether or not it is a known false word.
    return words.contains(candidate);
}

QDate PicTextToDate(const QString& text, const QString& picture, bool /*nullable*/) {
    const Picture pic = Picture::Parse(picture);
    QString format = DateFormat();
    // "E" fixes the order as day, month, year but keeps the year width of the format in force.
    if (pic.Has(u'E')) {
        format = format.contains(QStringLiteral("yyyy"), Qt::CaseInsensitive)
                     ? QStringLiteral("dd/mm/yyyy")
                     : QStringLiteral("dd/mm/yy");
    }
    return TextToDate(text.trimmed(), format, Epoch());
}

Value PicTextToValue(const QString& text, const QString& picture, const QString& type) {
    if (type.isEmpty()) return Value();
    const bool nullable = type.size() == 2 && type[1] == u'0';
    switch (type[0].toUpper().unicode()) {
        case u'N': return PicTextToNumber(text, picture, nullable);
        case u'C': return Value(PicTextToString(text, picture, nullable));
        case u'L': return Value(PicTextToLogic(text, picture, nullable));
        case u'D': return Value(PicTextToDate(text, picture, nullable));
        default: return Value();
    }
}

QString SetLiteral(int id, const std::optional<QString>& newText, bool clear) {
    static std::array<QString, 10> slots = {
        QStringLiteral("T"), QStringLiteral("F"), QStringLiteral("TRUE"), QStringLiteral("FALSE"),
        QStringLiteral("Y"), QStringLiteral("N"), QStringLiteral("YES"),  QStringLiteral("NO"),
        QString(),           QString()};
    // Identifier 8193 gives k = 1 and so slot 0.
    const int k = id - 8192;
    if (k < 1 || k > 10) return QString();
    // The old word is copied before the slot changes; a new text takes precedence over `clear`.
    QString old = slots[k - 1];
    if (newText) slots[k - 1] = *newText;
    else if (clear) slots[k - 1].clear();
    return old;
}

}  // namespace xbase
