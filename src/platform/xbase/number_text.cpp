#include "platform/xbase/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "platform/xbase/runtime_settings.h"

namespace xbase {
namespace {

// A non-negative number as decimal digits: 0.d[0]d[1]...d[n-1] × 10^point, no trailing zeros.
// Zero has n == 0.
struct Digits {
    char d[24];
    int n = 0;
    int point = 0;
    bool negative = false;
};

// The shortest digits that read back as `value` (what a person would have typed for it).
bool Decompose(double value, Digits& out) {
    if (!std::isfinite(value)) return false;
    out.negative = std::signbit(value);
    value = std::fabs(value);
    out.n = 0;
    out.point = 0;
    if (value == 0.0) return true;
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const char* p = buf;
    for (; p < res.ptr && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9' && out.n < int(sizeof out.d)) out.d[out.n++] = *p;
    }
    int exponent = 0;
    if (p < res.ptr) std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), res.ptr, exponent);
    out.point = exponent + 1;
    while (out.n > 0 && out.d[out.n - 1] == '0') --out.n;
    return true;
}

// Rounds half away from zero so that no digit beyond `decimals` after the point remains.
void RoundAt(Digits& x, int decimals) {
    const int keep = x.point + decimals;
    if (keep >= x.n) return;
    if (keep < 0) {
        x.n = 0;
        return;
    }
    const bool up = x.d[keep] >= '5';
    x.n = keep;
    if (up) {
        int i = keep - 1;
        while (i >= 0 && x.d[i] == '9') --i;
        if (i < 0) {
            x.d[0] = '1';
            x.n = 1;
            x.point += 1;
        } else {
            x.d[i] = char(x.d[i] + 1);
            x.n = i + 1;
        }
    }
    while (x.n > 0 && x.d[x.n - 1] == '0') --x.n;
}

// Writes the fixed text of rounded digits into `out`; returns its length.
// REQUIRES: out holds at least 3 + max(point, 1) + decimals characters.
int WriteFixed(const Digits& x, int decimals, char16_t* out) {
    int len = 0;
    if (x.negative && x.n > 0) out[len++] = u'-';
    if (x.point <= 0) {
        out[len++] = u'0';
    } else {
        for (int k = 0; k < x.point; ++k) out[len++] = k < x.n ? char16_t(x.d[k]) : u'0';
    }
    if (decimals > 0) {
        out[len++] = u'.';
        for (int k = x.point; k < x.point + decimals; ++k) {
            out[len++] = (k >= 0 && k < x.n) ? char16_t(x.d[k]) : u'0';
        }
    }
    return len;
}

// Whole numbers below this are formatted through integers, the common case of index keys.
constexpr double kExactIntegerLimit = 1e15;

int WriteInteger(int64_t v, char16_t* out) {
    char16_t tmp[24];
    int n = 0;
    const bool negative = v < 0;
    uint64_t u = negative ? uint64_t(-v) : uint64_t(v);
    do {
        tmp[n++] = char16_t(u'0' + u % 10);
        u /= 10;
    } while (u != 0);
    int len = 0;
    if (negative) out[len++] = u'-';
    while (n > 0) out[len++] = tmp[--n];
    return len;
}

// The fixed text of `value` in a buffer large enough for any finite double; -1 if not finite.
int FixedText(double value, int decimals, char16_t* out) {
    if (decimals == 0 && std::fabs(value) < kExactIntegerLimit && value == std::trunc(value)) {
        return WriteInteger(int64_t(value), out);
    }
    Digits x;
    if (!Decompose(value, x)) return -1;
    RoundAt(x, decimals);
    return WriteFixed(x, decimals, out);
}

// Room for 309 integer digits, a sign, a point and the largest number of decimals.
constexpr int kFixedBuffer = 400 + kMaxDecimals;

}  // namespace

QString NumberToFixed(double value, int decimals) {
    char16_t buf[kFixedBuffer];
    const int len = FixedText(value, decimals, buf);
    return len < 0 ? QString() : QString(reinterpret_cast<const QChar*>(buf), len);
}

QString FormatNumber(double value, int width, int decimals) {
    char16_t buf[kFixedBuffer];
    const int len = FixedText(value, decimals, buf);
    if (len < 0 || len > width) return QString(width, QLatin1Char('*'));
    QString out(width, Qt::Uninitialized);
    QChar* dst = out.data();
    const int pad = width - len;
    for (int i = 0; i < pad; ++i) dst[i] = QLatin1Char(' ');
    std::memcpy(static_cast<void*>(dst + pad), buf, size_t(len) * sizeof(char16_t));
    return out;
}

QString FormatNumberDefault(double value) {
    if (!std::isfinite(value)) return QString(10, QLatin1Char('*'));
    const bool whole = value == std::trunc(value);
    const int decimals = whole ? 0 : Decimals();
    const QString text = NumberToFixed(value, decimals);
    const int width = whole ? 10 : 11 + decimals;
    if (text.size() >= width) return text;
    return QString(width - text.size(), QLatin1Char(' ')) + text;
}

double RoundDecimal(double value, int decimals) {
    Digits x;
    if (!Decompose(value, x)) return value;
    RoundAt(x, decimals);
    if (x.n == 0) return 0.0;
    // Read the rounded digits back: "0.<digits>e<point>".
    char buf[64];
    int len = 0;
    if (x.negative) buf[len++] = '-';
    buf[len++] = '0';
    buf[len++] = '.';
    std::memcpy(buf + len, x.d, size_t(x.n));
    len += x.n;
    buf[len++] = 'e';
    const auto res = std::to_chars(buf + len, buf + sizeof buf, x.point);
    double out = 0.0;
    std::from_chars(buf, res.ptr, out);
    return out;
}

double ReadNumber(QStringView text) {
    qsizetype i = 0;
    const qsizetype size = text.size();
    while (i < size && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
    std::string buf;
    if (i < size && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        if (text[i] == QLatin1Char('-')) buf += '-';
        ++i;
    }
    bool digits = false;
    bool point = false;
    for (; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            buf += char(c);
            digits = true;
        } else if (c == u'.' && !point) {
            buf += '.';
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return 0.0;
    double out = 0.0;
    const auto res = std::from_chars(buf.data(), buf.data() + buf.size(), out);
    // Beyond the largest double the text means "very large", not 0.
    if (res.ec == std::errc::result_out_of_range) {
        return buf[0] == '-' ? -std::numeric_limits<double>::max()
                             : std::numeric_limits<double>::max();
    }
    return out;
}

}  // namespace xbase
