#include "platform/xbase/field_codec.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/core/bytes.h"
#include "platform/core/codepage.h"

namespace xbase {
namespace {

// 10^0 .. 10^19, every power a uint64_t holds.
constexpr uint64_t kPow10Int[] = {
    1ull,           10ull,           100ull,           1000ull,           10000ull,
    100000ull,      1000000ull,      10000000ull,      100000000ull,      1000000000ull,
    10000000000ull, 100000000000ull, 1000000000000ull, 10000000000000ull, 100000000000000ull,
    1000000000000000ull,    10000000000000000ull,    100000000000000000ull,
    1000000000000000000ull, 10000000000000000000ull};

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Digits of |value| at decimal positions `top` down to -decimals (position 0 = units),
// rounded half away from zero from the shortest round-trip decimal form of the double.
// Returns the number of integer digits written into `digits` (most significant first).
int DecimalDigits(double value, int decimals, char* digits, int capacity, int* count) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                   std::chars_format::scientific);
    // buf: d[.ddd]e±XX
    const char* p = buf;
    char mant[32];
    int mantLen = 0;
    while (p < res.ptr && *p != 'e') {
        if (*p != '.') mant[mantLen++] = *p;
        ++p;
    }
    int exp = 0;
    if (p < res.ptr) std::from_chars(p[1] == '+' ? p + 2 : p + 1, res.ptr, exp);
    // Digit mant[i] has position exp - i.
    const int top = std::max(exp, 0);
    int n = 0;
    for (int pos = top; pos >= -decimals && n < capacity; --pos) {
        const int i = exp - pos;
        digits[n++] = (i >= 0 && i < mantLen) ? mant[i] : '0';
    }
    const int nextIndex = exp + decimals + 1;  // index of the digit at position -(decimals+1)
    bool roundUp = nextIndex >= 0 && nextIndex < mantLen && mant[nextIndex] >= '5';
    for (int i = n - 1; roundUp && i >= 0; --i) {
        if (digits[i] == '9') {
            digits[i] = '0';
        } else {
            ++digits[i];
            roundUp = false;
        }
    }
    int intDigits = top + 1;
    if (roundUp) {  // carry out of the top digit: 9.99 -> 10.0
        std::memmove(digits + 1, digits, n);
        digits[0] = '1';
        ++n;
        ++intDigits;
    }
    *count = n;
    return intDigits;
}

// Two decimal digits per entry, "00" to "99".
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the last `count` digits of `n` ending before `end`, two at a time.
inline void PutDigits(uint64_t n, int count, char* end) {
    while (count >= 2) {
        const auto pair = unsigned(n % 100);
        n /= 100;
        end -= 2;
        std::memcpy(end, kDigitPairs + 2 * pair, 2);
        count -= 2;
    }
    if (count == 1) *--end = char('0' + n % 10);
}

// Writes every digit of `n` ending before `end`, two at a time, and returns where its first
// digit went. Below 2^32 the divisions are 32-bit ones, cheaper than 64-bit.
template <typename Whole>
[[gnu::always_inline]] inline char* PutWhole(Whole n, char* end) {
    while (n >= 100) {
        const auto pair = unsigned(n % 100);
        n /= 100;
        end -= 2;
        std::memcpy(end, kDigitPairs + 2 * pair, 2);
    }
    if (n >= 10) {
        end -= 2;
        std::memcpy(end, kDigitPairs + 2 * unsigned(n), 2);
    } else {
        *--end = char('0' + unsigned(n));
    }
    return end;
}

// Blanks over out[0, pad): four at a time where they are four or more.
inline void PutBlanks(char* out, int pad) {
    if (pad >= 4) {
        for (int i = 0; i + 4 <= pad; i += 4) std::memcpy(out + i, "    ", 4);
        std::memcpy(out + pad - 4, "    ", 4);
    } else {
        // (Spelled out: a loop here becomes a call to the library's memset.)
        if (pad > 0) out[0] = ' ';
        if (pad > 1) out[1] = ' ';
        if (pad > 2) out[2] = ' ';
    }
}

// Writes `whole`.`frac` (frac below 10^decimals, written with exactly `decimals` digits)
// right-aligned into out[0, width) with blanks before and a '-' when `negative`; false, with
// `out` untouched, when it needs more than `width` bytes. Digits go straight into the field,
// from its end.
bool PutFixed(uint64_t whole, uint64_t frac, int decimals, bool negative, int width, char* out) {
    // Digits of the whole part: from its bit width, then one comparison.
    int digits = (int(std::bit_width(whole | 1)) * 1233) >> 12;
    digits += digits < 20 && whole >= kPow10Int[digits];
    digits = std::max(digits, 1);
    const int len = digits + (decimals > 0 ? decimals + 1 : 0) + (negative ? 1 : 0);
    if (len > width) return false;
    char* end = out + width;
    if (decimals > 0) {
        PutDigits(frac, decimals, end);
        end -= decimals + 1;
        *end = '.';
    }
    PutDigits(whole, digits, end);
    end -= digits;
    if (negative) *--end = '-';
    PutBlanks(out, int(end - out));
    return true;
}

// As PutFixed for the number n / 10^decimals, n a whole number of its last decimal: its
// decimals are the last digits of n and what is left of n after them is its whole part, so
// no division by a power chosen at run time is needed.
bool PutScaled(uint64_t n, int decimals, bool negative, int width, char* out) {
    int digits = (int(std::bit_width(n | 1)) * 1233) >> 12;
    digits += digits < 20 && n >= kPow10Int[digits];
    const int wholeDigits = std::max(digits - decimals, 1);
    const int len = wholeDigits + (decimals > 0 ? decimals + 1 : 0) + (negative ? 1 : 0);
    if (len > width) return false;
    char* end = out + width;
    for (int left = decimals; left > 0;) {
        if (left >= 2) {
            end -= 2;
            std::memcpy(end, kDigitPairs + 2 * unsigned(n % 100), 2);
            n /= 100;
            left -= 2;
        } else {
            *--end = char('0' + n % 10);
            n /= 10;
            left = 0;
        }
    }
    if (decimals > 0) *--end = '.';
    end = n <= 0xFFFFFFFF ? PutWhole(uint32_t(n), end) : PutWhole(n, end);
    if (negative) *--end = '-';
    PutBlanks(out, int(end - out));
    return true;
}

// WriteNumberField for numbers with decimals, fields with decimals and every refusal: kept
// apart so that the whole-number path of WriteNumberField saves no registers for it.
[[gnu::noinline]] bool WriteOtherNumberField(double value, int width, int decimals, char* out) {
    const double magnitude = std::fabs(value);
    if (width <= 0 || decimals < 0 || decimals > 24) return false;
    if (!(magnitude < 1e21)) return false;  // wider than any numeric field, or not finite
    // Whole parts by conversion to integers (no rounding calls into the maths library).
    if (magnitude < 1e15) {
        const auto whole = uint64_t(int64_t(magnitude));
        if (double(whole) == magnitude) {
            // Whole numbers (most fields) need no rounding: their digits, then zero decimals.
            return PutFixed(whole, 0, decimals, value < 0, width, out);
        }
    }
    const double scaled = magnitude * kPow10[std::min(decimals, 22)];
    if (decimals <= 15 && scaled < 0x1p52) {
        // Most numbers with decimals (quantities, prices): the value scaled to a whole number
        // of its last decimal and rounded there, without writing its decimal text first. The
        // scaled double lies within a few units of its last place of the scaled shortest
        // decimal form; when it is further than that from a half, both round alike. Otherwise
        // the digits decide below.
        const auto whole = uint64_t(int64_t(scaled));
        const double frac = scaled - double(whole);
        if (std::fabs(frac - 0.5) > scaled * 0x1p-48 + 0x1p-60) {
            const uint64_t n = whole + (frac > 0.5 ? 1 : 0);
            return PutScaled(n, decimals, value < 0 && n != 0, width, out);
        }
    }
    char digits[64];
    int count = 0;
    int intDigits = DecimalDigits(value, decimals, digits, 48, &count);
    // Drop leading zeros of the integer part, keeping one.
    int start = 0;
    while (start < intDigits - 1 && digits[start] == '0') ++start;
    bool allZero = true;
    for (int i = start; i < count; ++i) allZero = allZero && digits[i] == '0';
    char text[72];
    int len = 0;
    if (value < 0 && !allZero) text[len++] = '-';
    for (int i = start; i < intDigits; ++i) text[len++] = digits[i];
    if (decimals > 0) {
        text[len++] = '.';
        for (int i = intDigits; i < count; ++i) text[len++] = digits[i];
    }
    if (len > width) return false;
    std::memset(out, ' ', width - len);
    std::memcpy(out + width - len, text, len);
    return true;
}

}  // namespace

bool WriteNumberField(double value, int width, int decimals, char* out) {
    const double magnitude = std::fabs(value);
    if (decimals == 0 && unsigned(width - 1) < 15 && magnitude < kPow10[width]) {
        // Whole-number fields holding a whole number (codes, counters, counts): its digits
        // from the field's end, two at a time, once it is known to fit.
        const auto whole = int64_t(magnitude);  // below 10^15: exact
        if (double(whole) == magnitude) {
            const bool negative = value < 0;
            if (negative && whole >= int64_t(kPow10Int[width - 1])) return false;  // no room for '-'
            char* p = whole <= 0xFFFFFFFF ? PutWhole(uint32_t(whole), out + width)
                                          : PutWhole(uint64_t(whole), out + width);
            if (negative) *--p = '-';
            PutBlanks(out, int(p - out));
            return true;
        }
    }
    return WriteOtherNumberField(value, width, decimals, out);
}

namespace {

// The number in the field text, digit by digit; the library rounds when there are more
// significant digits than a double holds.
double ReadLongNumberField(const char* text, int width) {
    int i = 0;
    while (i < width && text[i] == ' ') ++i;
    bool negative = false;
    if (i < width && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    uint64_t mant = 0;
    int digits = 0;
    int fraction = 0;
    bool point = false;
    for (; i < width; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (digits >= 18) break;  // wider than any field we write; fall back below
            mant = mant * 10 + uint64_t(c - '0');
            if (mant != 0) ++digits;
            if (point) ++fraction;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits >= 18 || fraction > 22) {
        std::string s(text, width);
        const double v = std::strtod(s.c_str(), nullptr);
        return std::isfinite(v) ? v : 0.0;
    }
    double v = double(mant);
    if (fraction > 0) v /= kPow10[fraction];
    return negative ? -v : v;
}

bool IsDigit(char c) { return unsigned(c - '0') < 10u; }

}  // namespace

double ReadNumberField(const char* text, int width) {
    // Totals read thousands of fields per call: the common shape (blanks, a sign, at most
    // 18 digits around one point) is read in two tight runs.
    const char* p = text;
    const char* const end = text + width;
    while (p < end && *p == ' ') ++p;
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) {
        negative = *p == '-';
        ++p;
    }
    uint64_t mant = 0;
    const char* const whole = p;
    while (p < end && IsDigit(*p)) mant = mant * 10 + uint64_t(*p++ - '0');
    int digits = int(p - whole);
    int fraction = 0;
    if (p < end && *p == '.') {
        const char* const decimals = ++p;
        while (p < end && IsDigit(*p)) mant = mant * 10 + uint64_t(*p++ - '0');
        fraction = int(p - decimals);
        digits += fraction;
    }
    if (digits > 18) return ReadLongNumberField(text, width);
    double v = double(mant);
    if (fraction > 0) v /= kPow10[fraction];
    return negative ? -v : v;
}

void WriteTextField(const QString& text, int width, char* out) {
    const int n = int(std::min<qsizetype>(text.size(), width));
    const QChar* src = text.constData();
    for (int i = 0; i < n; ++i) {
        // Windows-1252 is Latin-1 but for 0x80-0x9F: only those go through the table.
        const char16_t u = src[i].unicode();
        out[i] = u < 0x80 || (u >= 0xA0 && u <= 0xFF) ? char(u) : core::ToCp1252Char(QChar(u));
    }
    for (int i = n; i < width; ++i) out[i] = ' ';
}

QDate ReadDateField(const char* text) {
    int v[3] = {0, 0, 0};
    const int widths[3] = {4, 2, 2};
    int pos = 0;
    for (int part = 0; part < 3; ++part) {
        for (int k = 0; k < widths[part]; ++k, ++pos) {
            const char c = text[pos];
            if (c < '0' || c > '9') return QDate();
            v[part] = v[part] * 10 + (c - '0');
        }
    }
    return QDate(v[0], v[1], v[2]);  // invalid digits give a null date
}

void WriteDateField(const QDate& date, char* out) {
    if (!date.isValid() || date.year() < 1 || date.year() > 9999) {
        std::memset(out, ' ', 8);
        return;
    }
    const int ymd[3] = {date.year(), date.month(), date.day()};
    const int widths[3] = {4, 2, 2};
    int pos = 0;
    for (int part = 0; part < 3; ++part) {
        int v = ymd[part];
        for (int k = widths[part] - 1; k >= 0; --k) {
            out[pos + k] = char('0' + v % 10);
            v /= 10;
        }
        pos += widths[part];
    }
}

bool ReadLogicField(char c) { return c == 'T' || c == 't' || c == 'Y' || c == 'y'; }

uint32_t ReadMemoBlock(const char* text, int width) {
    if (width == 4) return core::LoadLe32(reinterpret_cast<const uint8_t*>(text));
    uint64_t v = 0;
    for (int i = 0; i < width; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            v = v * 10 + uint64_t(c - '0');
            if (v > 0xFFFFFFFFu) return 0xFFFFFFFFu;
        } else if (c != ' ' && c != '\0') {
            return 0xFFFFFFFFu;  // junk: reported as a bad pointer by the memo reader
        }
    }
    return uint32_t(v);
}

void WriteMemoBlock(uint32_t block, int width, char* out) {
    if (width == 4) {
        core::StoreLe32(reinterpret_cast<uint8_t*>(out), block);
        return;
    }
    std::memset(out, ' ', width);
    if (block == 0) return;
    for (int i = width - 1; i >= 0 && block > 0; --i) {
        out[i] = char('0' + block % 10);
        block /= 10;
    }
}

}  // namespace xbase
