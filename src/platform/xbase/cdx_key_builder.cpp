#include "platform/xbase/cdx_key_builder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/core/bytes.h"
#include "platform/core/codepage.h"
#include "platform/xbase/byte_classes.h"
#include "platform/xbase/cdx_format.h"
#include "platform/xbase/expression_node.h"
#include "platform/xbase/field_codec.h"
#include "platform/xbase/function_args.h"
#include "platform/xbase/function_table.h"
#include "platform/xbase/number_text.h"
#include "platform/xbase/text_case.h"

namespace xbase {
namespace {

using Node = Expression::Node;
using Kind = Node::Kind;

// Upper() on one Windows-1252 byte, taken from the evaluator's own character rule so the two
// cannot disagree.
const std::array<uint8_t, 256>& UpperBytes() {
    static const std::array<uint8_t, 256> table = [] {
        std::array<uint8_t, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const char c = char(b);
            const QString text = core::FromCp1252(&c, 1);
            t[size_t(b)] = uint8_t(core::ToCp1252Char(UpperChar(text.at(0))));
        }
        return t;
    }();
    return table;
}

bool IsStandard(const Node& call, const QString& name) {
    return call.function && call.function == FindStandardFunction(name);
}

// A field of the current table of type `type`, or null.
const DbfField* FieldOf(const Node& node, const std::vector<DbfField>& fields, char type) {
    if (node.kind != Kind::kField || node.field.table != 0 || node.field.field < 0 ||
        size_t(node.field.field) >= fields.size()) {
        return nullptr;
    }
    const DbfField& f = fields[size_t(node.field.field)];
    return f.type == type ? &f : nullptr;
}

// A whole-number constant as Str() reads its width and decimals.
bool ConstantInt(const Node& node, double* out) {
    const bool negated = node.kind == Kind::kNegate;
    const Node& inner = negated ? *node.args[0] : node;
    if (inner.kind != Kind::kConstant || !inner.constant.isNumber()) return false;
    const double d = std::trunc(negated ? -inner.constant.number() : inner.constant.number());
    if (!std::isfinite(d)) return false;
    *out = d;
    return true;
}

// Writes the digits of `n` (>= 0) ending before `end`; returns where they start.
char* Digits(uint64_t n, char* end) {
    do {
        *--end = char('0' + n % 10);
        n /= 10;
    } while (n != 0);
    return end;
}

}  // namespace

CdxKeyBuilder CdxKeyBuilder::Compile(const Expression& key, const std::vector<DbfField>& fields,
                                     CdxKeyType type, int keyLength) {
    CdxKeyBuilder b;
    const Node* root = key.root();
    if (!root || keyLength < 1 || keyLength > kCdxMaxKeyLength) return b;
    b.m_type = type;
    b.m_keyLength = keyLength;
    Piece p;
    if (type == CdxKeyType::kNumeric || type == CdxKeyType::kDate) {
        const char fieldType = type == CdxKeyType::kNumeric ? 'N' : 'D';
        const DbfField* f = FieldOf(*root, fields, fieldType);
        if (!f || keyLength != 8) return b;
        p.kind = type == CdxKeyType::kNumeric ? Piece::Kind::kNumber : Piece::Kind::kDate;
        p.offset = f->offset;
        p.length = f->length;
        b.m_pieces.push_back(p);
        return b;
    }
    if (!b.Add(*root, fields)) {
        b.m_pieces.clear();
        return b;
    }
    // Checks that can read 8 bytes from their field's start within the record go by words.
    int recordLength = 1;
    for (const DbfField& f : fields) recordLength = std::max(recordLength, f.offset + f.length);
    for (Piece& piece : b.m_pieces) {
        for (NumberCheck& c : piece.checks) {
            c.word = c.decimals == 0 && c.length <= 8 && piece.offset + c.at + 8 <= recordLength;
            c.wordBytes = 0x8080808080808080ull >> (8 * (8 - std::min(c.length, 8)));
            c.wordLast = uint64_t(0x80) << (8 * (std::min(c.length, 8) - 1));
        }
        if (!piece.checks.empty()) piece.all = AllChecksOf(piece, recordLength);
    }
    return b;
}

CdxKeyBuilder::AllChecks CdxKeyBuilder::AllChecksOf(const Piece& copy, int recordLength) {
    auto bits = [](int from, int to) {  // bits [from, to), to <= 64
        return (to - from == 64 ? ~uint64_t(0) : (uint64_t(1) << (to - from)) - 1) << from;
    };
    AllChecks all;
    int span = 0;
    for (const NumberCheck& c : copy.checks) {
        const int intLength = c.decimals > 0 ? c.length - c.decimals - 1 : c.length;
        // Up to 15 digits, as StrOwnText asks; a number without room for an integer digit
        // never is Str()'s text.
        if (c.length > 15 || intLength < 1) return AllChecks();
        span = std::max(span, c.at + c.length);
        if (span > 64) return AllChecks();
        all.intBytes |= bits(c.at, c.at + intLength);
        all.starts |= uint64_t(1) << c.at;
        all.ends |= uint64_t(1) << (c.at + intLength - 1);
        if (c.decimals > 0) {
            all.dots |= uint64_t(1) << (c.at + intLength);
            all.fraction |= bits(c.at + intLength + 1, c.at + c.length);
        }
    }
    const int blocks = (span + 15) / 16;
    if (copy.offset + 16 * blocks > recordLength) return AllChecks();
    all.blocks = blocks;
    return all;
}

namespace {

// A C field's bytes, or a part of them through Upper(), Left() and SubStr() with constant
// positions: the bytes at [offset, offset + length) of the record, upper-cased or not.
struct TextSpan {
    int offset = 0;
    int length = 0;
    bool upper = false;
};

// A constant count or position as the string functions read it (WholeNumber).
bool ConstantWhole(const Node& node, qsizetype* out) {
    const bool negated = node.kind == Kind::kNegate;
    const Node& inner = negated ? *node.args[0] : node;
    if (inner.kind != Kind::kConstant || !inner.constant.isNumber()) return false;
    *out = WholeNumber(Value(negated ? -inner.constant.number() : inner.constant.number()));
    return true;
}

bool TextOf(const Node& node, const std::vector<DbfField>& fields, TextSpan* out) {
    if (const DbfField* f = FieldOf(node, fields, 'C')) {
        *out = {f->offset, f->length, false};
        return true;
    }
    if (node.kind != Kind::kCall || node.args.empty() || !TextOf(*node.args[0], fields, out)) {
        return false;
    }
    if (IsStandard(node, QStringLiteral("Upper")) && node.args.size() == 1) {
        out->upper = true;
        return true;
    }
    if (IsStandard(node, QStringLiteral("Left")) && node.args.size() == 2) {
        qsizetype n = 0;
        if (!ConstantWhole(*node.args[1], &n)) return false;
        out->length = int(std::clamp<qsizetype>(n, 0, out->length));
        return true;
    }
    if (IsStandard(node, QStringLiteral("SubStr")) && (node.args.size() == 2 || node.args.size() == 3)) {
        // The positions SubStr() takes, over a text of the span's length.
        const qsizetype size = out->length;
        qsizetype start = 0;
        if (!ConstantWhole(*node.args[1], &start)) return false;
        if (start < 0) start = std::max<qsizetype>(size + start + 1, 1);
        if (start == 0) start = 1;
        qsizetype count = start > size ? 0 : size - start + 1;
        if (node.args.size() == 3) {
            qsizetype asked = 0;
            if (!ConstantWhole(*node.args[2], &asked)) return false;
            count = std::min(count, asked);
        }
        if (count <= 0) {
            out->length = 0;
            return true;
        }
        out->offset += int(start - 1);
        out->length = int(count);
        return true;
    }
    return false;
}

// Whether `field` (an N field of `length` bytes with `decimals`) holds exactly the text
// Str(field, length, decimals) writes: blanks, a '-' only before a number that is not zero,
// integer digits without a leading zero (a lone 0 stands), then '.' and the decimals. Up to
// 15 digits, so that the double read from them gives them back.
[[gnu::always_inline]] inline bool StrOwnText(const char* field, int length, int decimals) {
    int i = 0;
    while (i < length && field[i] == ' ') ++i;
    const bool negative = i < length && field[i] == '-';
    i += negative;
    const int intStart = i;
    bool nonzero = false;
    while (i < length && uint8_t(field[i] - '0') <= 9) nonzero |= field[i++] != '0';
    const int intDigits = i - intStart;
    if (intDigits == 0 || (intDigits > 1 && field[intStart] == '0')) return false;
    if (decimals > 0) {
        if (i >= length || field[i] != '.' || length - i - 1 != decimals) return false;
        for (++i; i < length; ++i) {
            if (uint8_t(field[i] - '0') > 9) return false;
            nonzero |= field[i] != '0';
        }
    } else if (i != length) {
        return false;
    }
    return intDigits + decimals <= 15 && (nonzero || !negative);
}

// StrOwnText for a whole number of up to 8 bytes, over the 8 bytes from its start (byte i of
// the text in bits 8i..8i+7): every byte is classed at once. `inField` has the high bit of
// each byte of the field, `last` that of its last byte.
[[gnu::always_inline]] inline bool StrOwnWholeWord(const char* field, uint64_t inField,
                                                   uint64_t last) {
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    // The high bit of each byte of x that is zero.
    auto zeroBytes = [](uint64_t x) { return ~(((x & kLow7) + kLow7) | x) & kHigh; };
    uint64_t w;
    std::memcpy(&w, field, 8);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    const uint64_t y = w ^ (kOnes * '0');
    const uint64_t digit = zeroBytes(y & (kOnes * 0xF0)) & ~(((y & (kOnes * 0x0F)) + kOnes * 6) << 3);
    const uint64_t nonBlank = inField & ~zeroBytes(w ^ (kOnes * ' '));
    const uint64_t first = nonBlank & (0 - nonBlank);  // the first byte that is not a blank
    const uint64_t negative = first & zeroBytes(w ^ (kOnes * '-'));
    const uint64_t firstDigit = negative ? first << 8 : first;
    // From the first digit to the end only digits (a blank text or a lone '-' has none).
    if ((firstDigit & inField) == 0 || (inField & ~(firstDigit - 1) & ~digit) != 0) return false;
    // A leading zero only as the whole number 0.
    return (firstDigit & zeroBytes(y)) == 0 || (firstDigit == last && !negative);
}

// Whether every number of a copy is Str()'s own text (AllChecks); false also when only some
// are, which the checks number by number then sort out.
[[gnu::always_inline]] inline bool AllOwnText(const char* copy, int blocks, uint64_t intBytes,
                                              uint64_t starts, uint64_t ends, uint64_t dots,
                                              uint64_t fraction) {
    const ByteClasses c = ClassifyBytes(copy, blocks);
    const uint64_t digitsNeeded = ends | fraction;
    const uint64_t afterDigit = (c.digit << 1) & ~starts;  // the byte before is a digit
    const uint64_t firstDigit = c.digit & ~afterDigit;
    return ((c.digit | c.blank) & intBytes) == intBytes &&
           (c.digit & digitsNeeded) == digitsNeeded && (c.dot & dots) == dots &&
           (afterDigit & c.blank & intBytes) == 0 && (firstDigit & c.zero & intBytes & ~ends) == 0;
}

}  // namespace

void CdxKeyBuilder::Append(Piece p) {
    if (p.kind == Piece::Kind::kCopy && !m_pieces.empty()) {
        Piece& last = m_pieces.back();
        if (last.kind == Piece::Kind::kCopy && last.offset + last.length == p.offset) {
            for (NumberCheck c : p.checks) {
                c.at += last.length;
                last.checks.push_back(c);
            }
            last.length += p.length;
            return;
        }
    }
    m_pieces.push_back(std::move(p));
}

bool CdxKeyBuilder::Add(const Node& node, const std::vector<DbfField>& fields) {
    Piece p;
    TextSpan text;
    if (node.kind == Kind::kBinary && node.op == BinaryOp::kAdd) {
        // Every leaf below is text, so "+" joins.
        return Add(*node.args[0], fields) && Add(*node.args[1], fields);
    }
    if (node.kind == Kind::kConstant && node.constant.isString()) {
        p.kind = Piece::Kind::kConstant;
        p.constant = core::ToCp1252(node.constant.string());
    } else if (TextOf(node, fields, &text)) {
        if (text.length == 0) return true;
        p.kind = text.upper ? Piece::Kind::kUpper : Piece::Kind::kCopy;
        p.offset = text.offset;
        p.length = text.length;
    } else if (node.kind == Kind::kCall && IsStandard(node, QStringLiteral("Str")) && node.args.size() >= 2 &&
               node.args.size() <= 3) {
        const DbfField* number = FieldOf(*node.args[0], fields, 'N');
        double width = 0;
        double decimals = 0;
        if (!number || !ConstantInt(*node.args[1], &width)) return false;
        if (node.args.size() == 3 && !ConstantInt(*node.args[2], &decimals)) return false;
        if (width < 1 || width > kMaxNumberWidth) return false;  // other widths: the evaluator
        p.offset = number->offset;
        p.width = int(width);
        p.decimals = int(std::clamp(decimals, 0.0, double(kMaxDecimals)));
        if (p.width == number->length && p.decimals == number->decimals) {
            // The field's own width and decimals: its stored text, once checked.
            p.kind = Piece::Kind::kCopy;
            p.length = number->length;
            p.checks.push_back({0, number->length, number->decimals});
        } else {
            p.kind = Piece::Kind::kStr;
            p.length = p.width;
            p.fieldLength = number->length;
        }
    } else {
        return false;
    }
    Append(std::move(p));
    return true;
}

// Str(field, width, decimals) as the Str() function writes it, `width` bytes into `out`.
void CdxKeyBuilder::StrText(const char* field, int fieldLength, int width, int decimals,
                            char* out) {
    if (decimals == 0) {
        // Field text that already is Str()'s text of a whole number: blanks, an optional '-',
        // then digits without a leading zero up to the field's end.
        int i = 0;
        while (i < fieldLength && field[i] == ' ') ++i;
        const int start = i;
        if (i < fieldLength && field[i] == '-') ++i;
        const int firstDigit = i;
        while (i < fieldLength && field[i] >= '0' && field[i] <= '9') ++i;
        const int digits = i - firstDigit;
        const bool canonical = i == fieldLength && digits > 0 && digits <= 15 &&
                               (field[firstDigit] != '0' || (digits == 1 && start == firstDigit));
        if (canonical) {
            const int len = fieldLength - start;
            if (len > width) {
                for (int k = 0; k < width; ++k) out[k] = '*';
                return;
            }
            const int pad = width - len;
            for (int k = 0; k < pad; ++k) out[k] = ' ';
            for (int k = 0; k < len; ++k) out[pad + k] = field[start + k];
            return;
        }
    }
    const double value = ReadNumberField(field, fieldLength);
    // Whole numbers well inside a double's exact range: digits, then zero decimals.
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        char buf[64];
        char* end = buf + sizeof buf;
        char* start = Digits(uint64_t(std::fabs(value)), end);
        if (value < 0) *--start = '-';
        const int intLen = int(end - start);
        const int len = intLen + (decimals > 0 ? 1 + decimals : 0);
        if (len > width) {
            std::memset(out, '*', size_t(width));
            return;
        }
        const int pad = width - len;
        std::memset(out, ' ', size_t(pad));
        std::memcpy(out + pad, start, size_t(intLen));
        if (decimals > 0) {
            out[pad + intLen] = '.';
            std::memset(out + pad + intLen + 1, '0', size_t(decimals));
        }
        return;
    }
    const QString text = FormatNumber(value, width, decimals);
    for (int i = 0; i < width; ++i) out[i] = char(text.at(i).unicode());
}

void CdxKeyBuilder::Build(const char* record, uint8_t* out) const {
    if (m_type != CdxKeyType::kCharacter) {
        const Piece& p = m_pieces.front();
        if (p.kind == Piece::Kind::kNumber) {
            double value = ReadNumberField(record + p.offset, p.length);
            if (value == 0.0) value = 0.0;  // -0 sorts with 0
            uint64_t bits = std::bit_cast<uint64_t>(value);
            bits = (bits & 0x8000000000000000ull) ? ~bits : (bits | 0x8000000000000000ull);
            core::StoreBe64(out, bits);
        } else {
            const QByteArray key = CdxDateKey(ReadDateField(record + p.offset));
            std::memcpy(out, key.constData(), 8);
        }
        return;
    }
    const auto& upper = UpperBytes();
    char* dst = reinterpret_cast<char*>(out);
    char str[kMaxNumberWidth];
    int at = 0;
    for (const Piece& p : m_pieces) {
        const int room = m_keyLength - at;
        if (room <= 0) break;
        const char* src = record + p.offset;
        int len = std::min(p.length, room);
        switch (p.kind) {
            case Piece::Kind::kCopy:
                std::memcpy(dst + at, src, size_t(len));
                if (p.all.blocks != 0 && AllOwnText(src, p.all.blocks, p.all.intBytes, p.all.starts,
                                                    p.all.ends, p.all.dots, p.all.fraction)) {
                    break;
                }
                for (const NumberCheck& c : p.checks) {
                    if (c.at >= len) break;
                    if (c.word ? StrOwnWholeWord(src + c.at, c.wordBytes, c.wordLast)
                               : StrOwnText(src + c.at, c.length, c.decimals)) {
                        continue;
                    }
                    StrText(src + c.at, c.length, c.length, c.decimals, str);
                    std::memcpy(dst + at + c.at, str, size_t(std::min(c.length, len - c.at)));
                }
                break;
            case Piece::Kind::kUpper:
                for (int i = 0; i < len; ++i) dst[at + i] = char(upper[uint8_t(src[i])]);
                break;
            case Piece::Kind::kConstant:
                len = std::min(int(p.constant.size()), room);
                std::memcpy(dst + at, p.constant.constData(), size_t(len));
                break;
            case Piece::Kind::kStr:
                if (len == p.width) {
                    StrText(src, p.fieldLength, p.width, p.decimals, dst + at);
                } else {
                    StrText(src, p.fieldLength, p.width, p.decimals, str);
                    std::memcpy(dst + at, str, size_t(len));
                }
                break;
            case Piece::Kind::kNumber:
            case Piece::Kind::kDate: len = 0; break;  // not in character keys
        }
        at += len;
    }
    if (at < m_keyLength) std::memset(out + at, ' ', size_t(m_keyLength - at));
}

namespace {

// Copies `len` (1-16) bytes with two overlapping loads and stores.
[[gnu::always_inline]] inline void CopyShort(uint8_t* dst, const char* src, int len) {
    if (len >= 8) {
        uint64_t a, b;
        std::memcpy(&a, src, 8);
        std::memcpy(&b, src + len - 8, 8);
        std::memcpy(dst, &a, 8);
        std::memcpy(dst + len - 8, &b, 8);
    } else if (len >= 4) {
        uint32_t a, b;
        std::memcpy(&a, src, 4);
        std::memcpy(&b, src + len - 4, 4);
        std::memcpy(dst, &a, 4);
        std::memcpy(dst + len - 4, &b, 4);
    } else {
        for (int i = 0; i < len; ++i) dst[i] = uint8_t(src[i]);
    }
}

}  // namespace

void CdxKeyBuilder::BuildRun(const char* records, int64_t recordLength, int64_t count,
                             uint8_t* out) const {
    const size_t len = size_t(m_keyLength);
    const Piece& p = m_pieces.front();
    // One copy that is the whole key, its numbers checked at once: the key building of most
    // tags (a code, a name, numbers joined).
    if (m_type == CdxKeyType::kCharacter && m_pieces.size() == 1 &&
        p.kind == Piece::Kind::kCopy && p.length == m_keyLength && m_keyLength <= 16 &&
        (p.checks.empty() || p.all.blocks == 1)) {
        const AllChecks& all = p.all;
        const char* src = records + p.offset;
        for (int64_t i = 0; i < count; ++i, src += recordLength, out += len) {
            CopyShort(out, src, m_keyLength);
            if (all.blocks == 0 || AllOwnText(src, 1, all.intBytes, all.starts, all.ends,
                                              all.dots, all.fraction)) {
                continue;
            }
            Build(src - p.offset, out);  // some number is not Str()'s text: number by number
        }
        return;
    }
    for (int64_t i = 0; i < count; ++i) Build(records + i * recordLength, out + size_t(i) * len);
}

}  // namespace xbase
