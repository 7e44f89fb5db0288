#include "data/quantities.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include <QByteArray>

namespace {

struct CommonFraction {
    double value;
    const char* text;
};

// The fractions a quantity text may show, with the three-decimal value that stands for each.
constexpr std::array<CommonFraction, 9> kCommonFractions = {{
    {0.125, "1/8"},
    {0.25, "1/4"},
    {0.333, "1/3"},
    {0.375, "3/8"},
    {0.5, "1/2"},
    {0.625, "5/8"},
    {0.667, "2/3"},
    {0.75, "3/4"},
    {0.875, "7/8"},
}};

constexpr int kMaxDecimals = quantities_detail::kMaxDecimals;

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

// Only the space separates and frames quantity parts, as cooks type them.
QStringView TrimSpaces(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ') ++begin;
    while (end > begin && text[end - 1] == u' ') --end;
    return text.mid(begin, end - begin);
}

double FractionValue(QStringView part) {
    const qsizetype slash = part.indexOf(u'/');
    if (slash < 0) return ReadNumber(part);
    const double numerator = ReadNumber(part.left(slash));
    // Only the number right after the first slash counts: '1/2/3' is a half.
    const double denominator = ReadNumber(part.mid(slash + 1));
    if (denominator == 0) return 0;  // '1/0', '1/', '1/x' add nothing
    return numerator / denominator;
}

}  // namespace

double ReadNumber(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && IsBlank(text[i])) ++i;
    QByteArray digits;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) digits.append(char(text[i++].unicode()));
    bool anyDigit = false;
    bool point = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            anyDigit = true;
            digits.append(char(c.unicode()));
        } else if (c == u'.' && !point) {
            point = true;
            digits.append('.');
        } else {
            break;
        }
    }
    if (!anyDigit) return 0;
    bool ok = false;
    const double value = digits.toDouble(&ok);
    if (!ok || !std::isfinite(value)) return 0;
    return value;
}

QString FormatFixed(double x, int decimals) {
    if (decimals < 0) decimals = 0;
    if (decimals > kMaxDecimals) decimals = kMaxDecimals;
    return QString::number(RoundDecimals(x, decimals), 'f', decimals);
}

double FCANTIDAD(QStringView text) {
    QStringView rest = TrimSpaces(text);
    if (rest.isEmpty()) return 0;
    double total = 0;
    for (;;) {
        const qsizetype blank = rest.indexOf(u' ');
        const QStringView part = blank < 0 ? rest : rest.left(blank);
        total += FractionValue(part);
        if (blank < 0) break;
        rest = rest.mid(blank + 1);
        if (rest.isEmpty()) break;
    }
    if (!std::isfinite(total)) return 0;
    return RoundDecimals(total, 3);
}

namespace {

// A run of digits at `i`; moves `i` past it. False when there is none.
bool SkipDigits(QStringView text, qsizetype& i) {
    const qsizetype start = i;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') ++i;
    return i > start;
}

// "3", "1.5", ".5" or "3." (a point with digits on at least one side).
bool IsPlainNumber(QStringView part) {
    qsizetype i = 0;
    const bool whole = SkipDigits(part, i);
    bool decimals = false;
    if (i < part.size() && part[i] == u'.') {
        ++i;
        decimals = SkipDigits(part, i);
    }
    return (whole || decimals) && i == part.size();
}

// "3/4": whole numbers on both sides of one slash, the denominator not 0.
bool IsFraction(QStringView part) {
    qsizetype i = 0;
    if (!SkipDigits(part, i) || i >= part.size() || part[i] != u'/') return false;
    const qsizetype denominator = ++i;
    if (!SkipDigits(part, i) || i != part.size()) return false;
    return ReadNumber(part.mid(denominator)) != 0;
}

bool IsWholeNumber(QStringView part) {
    qsizetype i = 0;
    return SkipDigits(part, i) && i == part.size();
}

}  // namespace

bool IsQuantityText(QStringView text) {
    const QStringView t = TrimSpaces(text);
    if (t.isEmpty()) return true;
    const qsizetype blank = t.indexOf(u' ');
    if (blank < 0) return IsPlainNumber(t) || IsFraction(t);
    return IsWholeNumber(t.left(blank)) && IsFraction(TrimSpaces(t.mid(blank + 1)));
}

core::Result<double> ReadQuantityText(QStringView text, double limit) {
    const QString shown = TrimSpaces(text).toString();
    if (!IsQuantityText(text)) {
        return core::Status::Worded(
            core::Status::Code::kInvalidArgument,
            QStringLiteral(u"La cantidad \"%1\" no es válida: anote un número (2 o 1.5), una "
                           u"fracción (3/4) o un entero con fracción (1 1/2). La línea conserva "
                           u"la cantidad que tenía.")
                .arg(shown));
    }
    const double quantity = FCANTIDAD(text);
    if (quantity >= limit) {
        return core::Status::Worded(
            core::Status::Code::kInvalidArgument,
            QStringLiteral(u"La cantidad %1 no cabe en la línea (menos de %2): anótela en una "
                           u"unidad mayor. La línea conserva la cantidad que tenía.")
                .arg(shown, FormatFixed(limit, 0)));
    }
    return quantity;
}

QString FCANTCARACTER(double quantity) {
    if (!std::isfinite(quantity)) return QString();
    // A negative quantity (data from elsewhere) shows its number, so that it never reads as
    // a whole number of a unit nor as nothing.
    if (quantity < 0) return FormatFixed(quantity, 3);
    const double whole = std::trunc(quantity);
    const double fraction = RoundDecimals(quantity - whole, 3);
    QString prefix;
    if (whole > 0) prefix = QString::number(whole, 'f', 0) + QLatin1Char(' ');
    if (fraction == 0) return prefix;
    for (const CommonFraction& common : kCommonFractions) {
        if (std::fabs(fraction - common.value) < 1e-9) {
            return prefix + QLatin1String(common.text);
        }
    }
    // The platform wrote this in a width of 10 and trimmed it; a wider number keeps all its
    // digits here rather than turning into asterisks that read back as 0.
    return FormatFixed(quantity, 3);
}

double VALORF(const xbase::Value& value) {
    if (value.isNumber()) return value.number();
    if (value.isString()) return ReadNumber(value.string());
    return 0;
}

uint32_t VALOR(const xbase::Value& value) {
    const double number = VALORF(value);
    if (!(number > 0)) return 0;  // negatives and NaN
    constexpr double kMax = double(std::numeric_limits<uint32_t>::max());
    if (number >= kMax) return std::numeric_limits<uint32_t>::max();
    return uint32_t(number);  // truncates towards zero
}

QString REDONDO(double value, double total, int decimals) {
    if (total == 0) return QStringLiteral("N/A");
    return FormatFixed(value / total, decimals) + QLatin1Char('%');
}
