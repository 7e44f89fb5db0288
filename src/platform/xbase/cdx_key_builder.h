#pragma once

#include <cstdint>
#include <vector>

#include <QByteArray>

#include "platform/xbase/cdx_key.h"
#include "platform/xbase/dbf_header.h"
#include "platform/xbase/expression.h"

// Index keys of the common shapes built straight from a record's bytes, without the general
// evaluator: a bare C, N or D field, Upper(C field), Str(N field[, width[, decimals]]) with
// constant width and decimals, string constants, and joins of those with "+". Building a
// key this way gives the same bytes as evaluating the expression and converting its value
// (CdxKeyOf); any other shape is left to the evaluator (valid() is false).
namespace xbase {

class CdxKeyBuilder {
public:
    CdxKeyBuilder() = default;
    // Compiles `key` (bound to a table with `fields`) for a tag of `type` and `keyLength`.
    static CdxKeyBuilder Compile(const Expression& key, const std::vector<DbfField>& fields,
                                 CdxKeyType type, int keyLength);

    bool valid() const { return !m_pieces.empty(); }

    // Writes the key of `record` (the record's bytes, deletion flag first) into `out`
    // (keyLength bytes). REQUIRES: valid().
    void Build(const char* record, uint8_t* out) const;

private:
    struct Piece {
        enum class Kind : unsigned char { kText, kUpper, kStr, kConstant, kNumber, kDate };
        Kind kind = Kind::kText;
        int offset = 0;  // field bytes in the record
        int length = 0;  // field width
        int width = 0;   // Str(): width and decimals
        int decimals = 0;
        QByteArray constant;
    };

    bool Add(const Expression::Node& node, const std::vector<DbfField>& fields);
    static void StrText(const Piece& p, const char* record, char* out);

    std::vector<Piece> m_pieces;
    CdxKeyType m_type = CdxKeyType::kCharacter;
    int m_keyLength = 0;
};

}  // namespace xbase
