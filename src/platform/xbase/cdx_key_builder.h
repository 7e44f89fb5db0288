#pragma once

#include <cstdint>
#include <vector>

#include <QByteArray>

#include "platform/xbase/cdx_key.h"
#include "platform/xbase/dbf_header.h"
#include "platform/xbase/expression.h"

// Index keys of the common shapes built straight from a record's bytes, without the general
// evaluator: a bare C, N or D field; Upper(), Left() and SubStr() (constant positions) of a C
// field, in any nesting; Str(N field[, width[, decimals]]) with constant width and decimals;
// string constants; and joins of those with "+". Building a key this way gives the same bytes
// as evaluating the expression and converting its value (CdxKeyOf); any other shape is left to
// the evaluator (valid() is false).
//
// Most keys are copies: a C field's bytes are its text, and Str() of an N field at the field's
// own width and decimals is the field's stored text whenever that text is the one Str() would
// write (what this engine and other xBase programs store: right-aligned, no leading zeros).
// Neighbouring copies of neighbouring fields become one copy, and the stored number texts are
// only checked, byte by byte; a text Str() would write otherwise is formatted instead.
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
    // Build for `count` records of `recordLength` bytes back to back, their keys back to back
    // from `out`. A key that is one copy of the record's bytes (a field, neighbouring fields,
    // numbers at their own width) goes through a loop of its own. REQUIRES: valid().
    void BuildRun(const char* records, int64_t recordLength, int64_t count, uint8_t* out) const;

private:
    // A stored number text inside a copy, checked against what Str() writes.
    struct NumberCheck {
        int at = 0;      // bytes from the copy's start
        int length = 0;  // the field's width (= Str's width)
        int decimals = 0;
        bool word = false;  // checked as one 8-byte word (whole numbers of up to 8 bytes
                            // with 8 bytes of record from their start)
        uint64_t wordBytes = 0;  // word: the high bit of each byte of the field
        uint64_t wordLast = 0;   // word: the high bit of its last byte
    };
    // Every number check of a copy at once, from the classes of the copy's first 16 × blocks
    // bytes (bit i for byte i): the integer parts hold blanks then digits without a leading
    // zero, each ending in a digit, then a dot and digits where there are decimals. A copy
    // whose texts are not all so is checked number by number. blocks 0: number by number
    // always (a number of more than 15 bytes, or bytes past the record to read).
    struct AllChecks {
        int blocks = 0;
        uint64_t intBytes = 0;  // the integer parts' bytes
        uint64_t starts = 0;    // the first byte of each
        uint64_t ends = 0;      // the last byte of each
        uint64_t dots = 0;
        uint64_t fraction = 0;  // the decimals' bytes
    };
    struct Piece {
        enum class Kind : unsigned char { kCopy, kUpper, kStr, kConstant, kNumber, kDate };
        Kind kind = Kind::kCopy;
        int offset = 0;  // bytes in the record
        int length = 0;  // how many
        int width = 0;   // kStr: Str's width and decimals
        int decimals = 0;
        int fieldLength = 0;  // kStr: the N field's width
        QByteArray constant;
        std::vector<NumberCheck> checks;  // kCopy
        AllChecks all;                    // kCopy
    };

    bool Add(const Expression::Node& node, const std::vector<DbfField>& fields);
    void Append(Piece p);
    static AllChecks AllChecksOf(const Piece& copy, int recordLength);
    static void StrText(const char* field, int fieldLength, int width, int decimals, char* out);

    std::vector<Piece> m_pieces;
    CdxKeyType m_type = CdxKeyType::kCharacter;
    int m_keyLength = 0;
};

}  // namespace xbase
