// Keys built straight from record bytes must equal the evaluator's keys, byte for byte.
#include <gtest/gtest.h>

#include <iterator>

#include <QByteArray>
#include <QString>

#include "platform/core/codepage.h"
#include "platform/xbase/byte_classes.h"
#include "platform/xbase/cdx_key.h"
#include "platform/xbase/cdx_key_builder.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/field_codec.h"
#include "test_support.h"

namespace {

using xbase::CdxKeyBuilder;
using xbase::CdxKeyType;
using xbase::DbfField;
using xbase::Expression;
using xbase::Value;

// NUMERO N 6 0, PRECIO N 10 3, NEG N 5 0, NOMBRE C 8, ALTA D 8, ACTIVO L 1.
std::vector<DbfField> Fields() {
    // The last number of each entry is the offset, left at zero here and filled in by the loop
    // below.
    std::vector<DbfField> f{{QStringLiteral("NUMERO"), 'N', 6, 0, 0},
                            {QStringLiteral("PRECIO"), 'N', 10, 3, 0},
                            {QStringLiteral("NEG"), 'N', 5, 0, 0},
                            {QStringLiteral("NOMBRE"), 'C', 8, 0, 0},
                            {QStringLiteral("ALTA"), 'D', 8, 0, 0},
                            {QStringLiteral("ACTIVO"), 'L', 1, 0, 0}};
    // Byte 0 is the deletion mark, so the fields start at 1, 7, 17, 22, 30 and 38 and the record
    // ends at 39 bytes, the length the test checks and passes to BuildRun.
    int offset = 1;
    for (DbfField& field : f) {
        field.offset = offset;
        offset += field.length;
    }
    return f;
}

// Resolves names against Fields(), the same list BytesContext subscripts, so a position means the
// same field in both.
class FieldBinder final : public xbase::Binder {
public:
    std::optional<xbase::FieldRef> Resolve(QStringView alias, QStringView name) const override {
        const auto fields = Fields();
        for (size_t i = 0; i < fields.size(); ++i) {
            // Letter case is ignored, which lets upper( nombre ) find NOMBRE. A name with an alias
            // is not resolved.
            if (alias.isEmpty() && name.compare(fields[i].name, Qt::CaseInsensitive) == 0) {
                return xbase::FieldRef{0, int(i)};
            }
        }
        return std::nullopt;
    }
};

// Field values of one record as the table server gives them to index keys.
class BytesContext final : public xbase::EvalContext {
public:
    // Keeps its own QByteArray, so the context does not depend on the caller's record staying
    // alive.
    explicit BytesContext(const QByteArray& record) : m_record(record) {}
    Value FieldValue(xbase::FieldRef ref) override {
        // Copied, not bound by reference: Fields() returns a temporary list that is gone at the
        // end of this statement.
        const DbfField f = Fields()[size_t(ref.field)];
        const char* p = m_record.constData() + f.offset;
        switch (f.type) {
            case 'N': return xbase::ReadNumberField(p, f.length);
            case 'D': return xbase::ReadDateField(p);
            case 'L': return xbase::ReadLogicField(*p);
            // The full width is decoded, trailing blanks included, so NOMBRE always gives eight
            // characters.
            default: return core::FromCp1252(p, f.length);
        }
    }
    int64_t RecNo(int) override { return 1; }
    bool Deleted(int) override { return false; }

private:
    QByteArray m_record;
};

// A record from field texts (Windows-1252 bytes, each exactly the field's width).
QByteArray Record(const char* numero, const char* precio, const char* neg, const char* nombre,
                  const char* alta) {
    // The leading blank marks the record as not deleted, and ACTIVO is 'T' in each record. The
    // texts are appended up to their terminating zero, so none of them can hold a zero byte.
    QByteArray r(" ");
    r.append(numero).append(precio).append(neg).append(nombre).append(alta).append('T');
    return r;
}

// The rows mix ordinary values with negative zeros, misplaced blanks, exponents, impossible dates
// such as 20241301 and 20230229, and bytes with no character in Windows-1252, such as 0x81. In the
// first row the literal is split after \xf1 because the letter a that follows is a hex digit and
// would be read as part of the escape. The second row also gives the test its record length.
const QByteArray kRecords[] = {
    Record("   852", "     1.250", "  -12", "Pi\xf1" "a    ", "20240131"),
    Record("     0", "     0.000", "    0", "        ", "        "),
    Record("    -0", "    -0.000", "   -0", "\xe0\xf7\xfe\xff\x9a\x9c\x9e\xdf", "20241301"),
    Record("   007", "    12    ", "  -00", "\x81\x8d\x8f\x90\x9d\xb5 z", "2024 1 1"),
    Record("12    ", "  2.675   ", "99999", "abcdefgh", "junk    "),
    Record("999999", "-99999.999", "-9999", "ZZZZZZZZ", "19991231"),
    Record("  +5  ", "   1e3    ", " 1.5 ", "a\"b'c[d]", "00000000"),
    Record("      ", "          ", "     ", "\xc1rbol   ", "20240229"),
    Record("  1.5 ", "    0.0005", "  -1.", "x       ", "20230229"),
    // Stored numbers that are all Str()'s own texts, then the same with one text that is not.
    Record("  4321", "   123.450", "   77", "abc     ", "20240101"),
    Record("     1", "     0.001", "    0", "abc     ", "20240101"),
    Record("  0021", "   123.450", "   77", "abc     ", "20240101"),
    Record("  4321", "  0123.450", "   77", "abc     ", "20240101"),
    Record("  4321", "   123.4 0", "    7", "abc     ", "20240101"),
    Record("  43 1", "   123.450", "   77", "abc     ", "20240101"),
    Record("  4321", "   123,450", "   70", "abc     ", "20240101"),
    Record("  4321", "       .45", "   77", "abc     ", "20240101"),
    Record("  4321", "   123.450", "  7  ", "abc     ", "20240101"),
    Record("  4321", "   123.450", "   07", "abc     ", "20240101"),
};

// A shape marked false must be declined by the builder; the test compares no keys for it.
struct Shape {
    const char* expression;
    bool compiled;  // whether the builder takes the shape
};

// NOMBRE is 8 bytes wide, so a start of 9, a count of 20, a start of -20 and the zero or negative
// counts all reach past its edges, where the builder has to cut exactly as the evaluator does. The
// same goes for a fractional width such as 2.9 and for negative decimals.
const Shape kShapes[] = {
    {"Str(NUMERO,6,0)", true},
    {"Str( NUMERO, 6, 0)+Str( NEG, 2)+Str( NEG, 2)", true},
    {"Str(NUMERO,4)", true},
    {"Str(NUMERO,8,2)", true},
    {"Str(PRECIO,10,3)", true},
    {"Str(PRECIO,6,1)", true},
    {"Str(PRECIO,12,5)", true},
    {"Str(NEG,3,-2)", true},
    {"Str(NEG,2.9)", true},
    {"NOMBRE", true},
    {"Upper(NOMBRE)", true},
    {"upper( nombre )+Str(NUMERO,7)", true},
    {"'X-' + Upper(NOMBRE) + [ñ] + Str(NEG,5)", true},
    {"NOMBRE+NOMBRE+NOMBRE", true},
    {"Left(NOMBRE,3)", true},
    {"Left(NOMBRE,0)+NOMBRE", true},
    {"Left(NOMBRE,-2)+Left(NOMBRE,20)", true},
    {"SubStr(NOMBRE,3)", true},
    {"SubStr(NOMBRE,3,2)+SubStr(NOMBRE,-2)+SubStr(NOMBRE,0,1)", true},
    {"SubStr(NOMBRE,9)+SubStr(NOMBRE,-20,3)+SubStr(NOMBRE,2,-1)+'|'", true},
    {"Upper(SubStr(NOMBRE,2,5))+Left(Upper(NOMBRE),4)", true},
    {"Str(NUMERO,6)+Str(PRECIO,10,3)+Str(NEG,5,0)+NOMBRE", true},
    {"Str(NUMERO,6,0)+Str(PRECIO,10,3)+Str(NEG,5)", true},
    {"Str(PRECIO,10,3)+Str(NEG,5)", true},
    {"NUMERO", true},
    {"PRECIO", true},
    {"NEG", true},
    {"ALTA", true},
    // Left to the evaluator.
    {"Str(NUMERO)", false},
    {"Str(NUMERO,0)", false},
    {"Str(NUMERO,NEG)", false},
    {"Trim(NOMBRE)+'|'", false},
    {"Left(NOMBRE,Len(NOMBRE))", false},
    {"SubStr(Trim(NOMBRE)+[xyz],2)", false},
    {"DToS(ALTA)", false},
    {"NOMBRE-NOMBRE", false},
    {"Upper('abc')", false},
    {"NUMERO+1", false},
    {"-NUMERO", false},
    {"IIF(ACTIVO,NOMBRE,NOMBRE)", false},
};

// Each expression is compiled once, its key shape is taken from a blank record, and the keys are
// then built for all records three ways: by the evaluator, one at a time by Build, and in one go
// by BuildRun.
TEST(CdxKeyBuilder, BuildsTheEvaluatorsKeysByteForByte) {
    const FieldBinder binder;
    for (const Shape& shape : kShapes) {
        // The expressions are UTF-8 because one holds an ñ, which becomes a single Windows-1252
        // byte in the key.
        const QString text = QString::fromUtf8(shape.expression);
        SCOPED_TRACE(text.toStdString());
        auto key = Expression::Compile(text, &binder);
        ASSERT_TRUE(key.ok()) << key.status().message().toStdString();
        // The tag's shape comes from a blank record, as when the tag is made.
        const QByteArray blank(kRecords[1].size(), ' ');
        BytesContext blankCtx(blank);
        auto shapeValue = key->Evaluate(blankCtx);
        ASSERT_TRUE(shapeValue.ok());
        // Has no value until CdxKeyShape sets it; the assertion stops the test before it could be
        // read unset.
        CdxKeyType type;
        int length = 0;
        ASSERT_TRUE(xbase::CdxKeyShape(*shapeValue, &type, &length).ok());
        const CdxKeyBuilder builder = CdxKeyBuilder::Compile(*key, Fields(), type, length);
        // Fails both when a listed shape is declined and when one meant for the evaluator is
        // taken.
        EXPECT_EQ(builder.valid(), shape.compiled);
        if (!builder.valid()) continue;
        // A tag whose stored key length differs from the expression's is cut or padded.
        for (const int keyLength : {length, length + 3, std::max(1, length - 2)}) {
            // Only character keys can be cut or padded, so other types are tried at their own
            // length alone. Str(NUMERO,6,0) is tried at 6, 9 and 4 bytes, and the max above keeps
            // very short keys at one byte or more.
            if (type != CdxKeyType::kCharacter && keyLength != length) continue;
            const CdxKeyBuilder sized = CdxKeyBuilder::Compile(*key, Fields(), type, keyLength);
            ASSERT_TRUE(sized.valid());
            for (const QByteArray& record : kRecords) {
                SCOPED_TRACE(record.toStdString());
                // Catches a field text of the wrong width, which would shift each field after it
                // and make both ways of building read the wrong bytes.
                ASSERT_EQ(record.size(), 39);
                BytesContext ctx(record);
                auto value = key->Evaluate(ctx);
                ASSERT_TRUE(value.ok()) << value.status().message().toStdString();
                // The evaluator's value is turned into a key with the same type and length the
                // builder was compiled for.
                auto expected = xbase::CdxKeyOf(*value, type, keyLength);
                ASSERT_TRUE(expected.ok());
                // Filled with 0x55 so that a byte Build does not write cannot pass for padding.
                QByteArray built(keyLength, '\x55');
                sized.Build(record.constData(), reinterpret_cast<uint8_t*>(built.data()));
                EXPECT_EQ(built.toHex(' '), expected->toHex(' '));
            }
            // All the records in one run, as a build takes them, give the same keys.
            QByteArray run;
            // The records are joined with nothing between them, so record r starts at byte r * 39.
            for (const QByteArray& record : kRecords) run += record;
            const int64_t count = int64_t(std::size(kRecords));
            // The keys also lie end to end: with 6-byte keys the 19 records need 114 bytes, and
            // the key of index 2 fills bytes 12 to 17.
            QByteArray keys(int(count) * keyLength, '\x55');
            // One run mixes numbers stored just as Str() writes them with others that are not, so
            // a record of one kind must not affect how its neighbours are built.
            sized.BuildRun(run.constData(), 39, count, reinterpret_cast<uint8_t*>(keys.data()));
            for (int64_t r = 0; r < count; ++r) {
                QByteArray one(keyLength, '\x55');
                // Build was compared with the evaluator above, so agreeing with it is enough to
                // check BuildRun.
                sized.Build(kRecords[r].constData(), reinterpret_cast<uint8_t*>(one.data()));
                EXPECT_EQ(keys.mid(int(r) * keyLength, keyLength).toHex(' '), one.toHex(' '))
                    << "record " << r;
            }
        }
    }
}

// The classes of bytes every stored number of a key is checked from at once: the processor's
// sixteen-at-a-time compare gives what a byte-by-byte look gives.
TEST(ByteClasses, AtOnceAsByteByByte) {
    // The blank and the zero are listed twice, once as escapes, so they come up more often. The
    // bytes 0x80 and 0xff have the top bit set and would be negative as signed chars, where a
    // range comparison could take them wrongly.
    const char alphabet[] = " 0123456789.-+,*x\x80\xff\x20\x30";
    // A fixed start makes each run of the test use the same bytes.
    uint64_t s = 7;
    for (int round = 0; round < 2000; ++round) {
        char bytes[64];
        for (char& b : bytes) {
            // A linear congruential step; unsigned arithmetic wraps around at 64 bits, which the
            // generator relies on.
            s = s * 6364136223846793005ull + 1442695040888963407ull;
            // Takes the high bits because the low bits of such a generator repeat after short
            // periods. The subtraction leaves out the literal's terminating zero.
            b = alphabet[(s >> 33) % (sizeof alphabet - 1)];
        }
        // Goes through 1, 2, 3 and 4 blocks in turn; four blocks of sixteen bytes fill the array
        // exactly.
        const int blocks = 1 + round % 4;
        const xbase::ByteClasses fast = xbase::ClassifyBytes(bytes, blocks);
        const xbase::ByteClasses slow = xbase::ClassifyBytesPortable(bytes, blocks);
        ASSERT_EQ(fast.digit, slow.digit) << round;
        ASSERT_EQ(fast.blank, slow.blank) << round;
        ASSERT_EQ(fast.zero, slow.zero) << round;
        ASSERT_EQ(fast.dot, slow.dot) << round;
    }
}

}  // namespace
