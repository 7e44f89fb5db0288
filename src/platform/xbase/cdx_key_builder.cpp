#include "platform/xbase/cdx_key_builder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/core/bytes.h"
#include "platform/core/codepage.h"
#include "platform/xbase/cdx_format.h"
#include "platform/xbase/expression_node.h"
#include "platform/xbase/field_codec.h"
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
    if (!b.Add(*root, fields)) b.m_pieces.clear();
    return b;
}

bool CdxKeyBuilder::Add(const Node& node, const std::vector<DbfField>& fields) {
    Piece p;
    if (node.kind == Kind::kBinary && node.op == BinaryOp::kAdd) {
        // Every leaf below is text, so "+" joins.
        return Add(*node.args[0], fields) && Add(*node.args[1], fields);
    }
    if (node.kind == Kind::kConstant && node.constant.isString()) {
        p.kind = Piece::Kind::kConstant;
        p.constant = core::ToCp1252(node.constant.string());
    } else if (const DbfField* f = FieldOf(node, fields, 'C')) {
        p.kind = Piece::Kind::kText;
        p.offset = f->offset;
        p.length = f->length;
    } else if (node.kind == Kind::kCall && IsStandard(node, QStringLiteral("Upper")) && node.args.size() == 1) {
        const DbfField* text = FieldOf(*node.args[0], fields, 'C');
        if (!text) return false;
        p.kind = Piece::Kind::kUpper;
        p.offset = text->offset;
        p.length = text->length;
    } else if (node.kind == Kind::kCall && IsStandard(node, QStringLiteral("Str")) && node.args.size() >= 2 &&
               node.args.size() <= 3) {
        const DbfField* number = FieldOf(*node.args[0], fields, 'N');
        double width = 0;
        double decimals = 0;
        if (!number || !ConstantInt(*node.args[1], &width)) return false;
        if (node.args.size() == 3 && !ConstantInt(*node.args[2], &decimals)) return false;
        if (width < 1 || width > kMaxNumberWidth) return false;  // other widths: the evaluator
        p.kind = Piece::Kind::kStr;
        p.offset = number->offset;
        p.length = number->length;
        p.width = int(width);
        p.decimals = int(std::clamp(decimals, 0.0, double(kMaxDecimals)));
    } else {
        return false;
    }
    m_pieces.push_back(std::move(p));
    return true;
}

// Str(field, width, decimals) as the Str() function writes it, `width` bytes into `out`.
void CdxKeyBuilder::StrText(const Piece& p, const char* record, char* out) {
    const char* field = record + p.offset;
    if (p.decimals == 0) {
        // Field text that already is Str()'s text of a whole number: blanks, an optional '-',
        // then digits without a leading zero up to the field's end.
        int i = 0;
        while (i < p.length && field[i] == ' ') ++i;
        const int start = i;
        if (i < p.length && field[i] == '-') ++i;
        const int firstDigit = i;
        while (i < p.length && field[i] >= '0' && field[i] <= '9') ++i;
        const int digits = i - firstDigit;
        const bool canonical = i == p.length && digits > 0 && digits <= 15 &&
                               (field[firstDigit] != '0' || (digits == 1 && start == firstDigit));
        if (canonical) {
            const int len = p.length - start;
            if (len > p.width) {
                for (int k = 0; k < p.width; ++k) out[k] = '*';
                return;
            }
            const int pad = p.width - len;
            for (int k = 0; k < pad; ++k) out[k] = ' ';
            for (int k = 0; k < len; ++k) out[pad + k] = field[start + k];
            return;
        }
    }
    const double value = ReadNumberField(field, p.length);
    // Whole numbers well inside a double's exact range: digits, then zero decimals.
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        char buf[64];
        char* end = buf + sizeof buf;
        char* start = Digits(uint64_t(std::fabs(value)), end);
        if (value < 0) *--start = '-';
        const int intLen = int(end - start);
        const int len = intLen + (p.decimals > 0 ? 1 + p.decimals : 0);
        if (len > p.width) {
            std::memset(out, '*', size_t(p.width));
            return;
        }
        const int pad = p.width - len;
        std::memset(out, ' ', size_t(pad));
        std::memcpy(out + pad, start, size_t(intLen));
        if (p.decimals > 0) {
            out[pad + intLen] = '.';
            std::memset(out + pad + intLen + 1, '0', size_t(p.decimals));
        }
        return;
    }
    const QString text = FormatNumber(value, p.width, p.decimals);
    for (int i = 0; i < p.width; ++i) out[i] = char(text.at(i).unicode());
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
            case Piece::Kind::kText:
                std::memcpy(dst + at, src, size_t(len));
                break;
            case Piece::Kind::kUpper:
                for (int i = 0; i < len; ++i) dst[at + i] = char(upper[uint8_t(src[i])]);
                break;
            case Piece::Kind::kConstant:
                len = std::min(int(p.constant.size()), room);
                std::memcpy(dst + at, p.constant.constData(), size_t(len));
                break;
            case Piece::Kind::kStr:
                len = std::min(p.width, room);
                if (len == p.width) {
                    StrText(p, record, dst + at);
                } else {
                    StrText(p, record, str);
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

}  // namespace xbase
