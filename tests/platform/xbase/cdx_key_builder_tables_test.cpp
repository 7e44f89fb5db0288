// Keys built from record bytes against the evaluator and against the keys another engine
// stored, over every fixture table and the shipped catalogue.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "platform/core/codepage.h"
#include "platform/core/file.h"
#include "platform/xbase/cdx_bag.h"
#include "platform/xbase/cdx_format.h"
#include "platform/xbase/cdx_key.h"
#include "platform/xbase/cdx_key_builder.h"
#include "platform/xbase/cdx_order.h"
#include "platform/xbase/dbf_table.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/field_codec.h"
#include "test_support.h"

namespace {

using xbase::CdxKeyBuilder;
using xbase::CdxKeyType;
using xbase::DbfField;
using xbase::DbfTable;
using xbase::Expression;
using xbase::Value;

// Turns a field name into its position in the list. RecordContext uses that position as a
// subscript, so the binder and the context must be given the same field list.
class FieldsBinder final : public xbase::Binder {
public:
    explicit FieldsBinder(const std::vector<DbfField>& fields) : m_fields(fields) {}
    // Matches names in any letter case. A name qualified by an alias, or one that no field has,
    // resolves to nothing.
    std::optional<xbase::FieldRef> Resolve(QStringView alias, QStringView name) const override {
        for (size_t i = 0; i < m_fields.size(); ++i) {
            if (alias.isEmpty() && name.compare(m_fields[i].name, Qt::CaseInsensitive) == 0) {
                return xbase::FieldRef{0, int(i)};
            }
        }
        return std::nullopt;
    }

private:
    // Held by reference, not copied, so the list must outlive the binder.
    const std::vector<DbfField>& m_fields;
};

// Field values of one record's bytes, as the table server gives them to index keys.
class RecordContext final : public xbase::EvalContext {
public:
    // The context keeps only a pointer to the record, so the bytes must stay alive and in place
    // while an expression is evaluated.
    RecordContext(const std::vector<DbfField>& fields, const char* record, int64_t recNo)
        : m_fields(fields), m_record(record), m_recNo(recNo) {}
    // Reads the field straight from the record at its offset, where byte 0 is the deletion mark. A
    // memo gives empty text whatever the record holds, and text keeps its full width with trailing
    // blanks, so the length of a key does not depend on the contents.
    Value FieldValue(xbase::FieldRef ref) override {
        const DbfField& f = m_fields[size_t(ref.field)];
        const char* p = m_record + f.offset;
        switch (f.type) {
            case 'N': return xbase::ReadNumberField(p, f.length);
            case 'D': return xbase::ReadDateField(p);
            case 'L': return xbase::ReadLogicField(*p);
            case 'M': return QString();
            default: return core::FromCp1252(p, f.length);
        }
    }
    int64_t RecNo(int) override { return m_recNo; }
    bool Deleted(int) override { return m_record[0] == '*'; }

private:
    const std::vector<DbfField>& m_fields;
    const char* m_record;
    int64_t m_recNo;
};

// The pointer stays null when the table did not open, so callers check it before use. Record
// number n is at index n - 1.
struct Table {
    std::unique_ptr<DbfTable> dbf;
    std::vector<QByteArray> records;  // record bytes, record 1 first
};

// Opens the table and reads all its records into memory. Failures are reported with EXPECT because
// ASSERT cannot be used in a function that returns a value; the caller then stops on the null
// table.
Table Load(const QString& dbfPath) {
    Table t;
    const QFileInfo info(dbfPath);
    // The memo path is passed on only if that file exists, so a table without memos opens with an
    // empty path.
    const QString memo = info.dir().filePath(info.completeBaseName() + QStringLiteral(".fpt"));
    auto dbf = DbfTable::Open(dbfPath, QFileInfo::exists(memo) ? memo : QString(), true, true);
    EXPECT_TRUE(dbf.ok()) << dbf.status().message().toStdString();
    if (!dbf.ok()) return t;
    t.dbf = std::move(*dbf);
    for (int64_t rec = 1; rec <= t.dbf->recordCount(); ++rec) {
        QByteArray bytes(t.dbf->recordLength(), ' ');
        // A failed read is reported but the buffer is still added, which keeps index n - 1 in step
        // with record n.
        EXPECT_TRUE(t.dbf->ReadRecord(rec, bytes.data(), false).ok());
        t.records.push_back(bytes);
    }
    return t;
}

// A key expression compiled for the table, with its shape and its byte-copying builder.
struct CompiledKey {
    Expression key;
    // Type and length are what both ways of building a key are given, so their results can be
    // compared byte for byte.
    CdxKeyType type = CdxKeyType::kCharacter;
    int length = 0;
    CdxKeyBuilder builder;
};

// Gives nothing if the text does not compile, cannot be evaluated on a blank record or has no key
// shape. An expression the builder declines is not a failure here: the result comes back with a
// builder whose valid() is false, and callers must ask before building.
std::optional<CompiledKey> CompileKey(const Table& t, const QString& text, int keyLength = 0) {
    const FieldsBinder binder(t.dbf->fields());
    auto key = Expression::Compile(text, &binder);
    if (!key.ok()) return std::nullopt;
    // A blank record is enough to find the shape, because fields keep their full width: Left(X,3)
    // over blanks is still three characters long.
    const QByteArray blank(t.dbf->recordLength(), ' ');
    RecordContext blankCtx(t.dbf->fields(), blank.constData(), 0);
    auto shape = key->Evaluate(blankCtx);
    if (!shape.ok()) return std::nullopt;
    CompiledKey c;
    if (!xbase::CdxKeyShape(*shape, &c.type, &c.length).ok()) return std::nullopt;
    // A stored tag has a key length of its own, which replaces the one worked out from the
    // expression. Zero keeps the latter.
    if (keyLength > 0) c.length = keyLength;
    // The builder has to be compiled before the next line moves the expression out of `key`.
    c.builder = CdxKeyBuilder::Compile(*key, t.dbf->fields(), c.type, c.length);
    c.key = std::move(*key);
    return c;
}

// The evaluator's key of record `rec` (1-based).
QByteArray EvaluatedKey(const Table& t, const CompiledKey& c, int64_t rec) {
    RecordContext ctx(t.dbf->fields(), t.records[size_t(rec - 1)].constData(), rec);
    auto value = c.key.Evaluate(ctx);
    EXPECT_TRUE(value.ok()) << value.status().message().toStdString();
    // The empty key returned on failure cannot equal a built key of one byte or more, so the
    // comparison fails as well.
    if (!value.ok()) return {};
    auto key = xbase::CdxKeyOf(*value, c.type, c.length);
    EXPECT_TRUE(key.ok());
    return key.ok() ? *key : QByteArray();
}

QByteArray BuiltKey(const Table& t, const CompiledKey& c, int64_t rec) {
    // The buffer starts out full of 0x55, so a byte the builder leaves unwritten shows up as a
    // difference instead of passing for a blank or a zero.
    QByteArray key(c.length, '\x55');
    c.builder.Build(t.records[size_t(rec - 1)].constData(), reinterpret_cast<uint8_t*>(key.data()));
    return key;
}

// Expressions of the shapes the builder takes, over every C and N field of the table, and
// one joining pieces of the fields while the key stays within the longest a tag takes.
QStringList ShapesOver(const std::vector<DbfField>& fields) {
    QStringList shapes;
    QString joined;
    int joinedLength = 0;
    for (const DbfField& f : fields) {
        const QString& n = f.name;
        if (f.type == 'C') {
            // Besides the plain forms, these take a start counted from the end and a count four
            // past the field's width, where the result is shorter than the count asks for.
            shapes << n << QStringLiteral("Upper(%1)").arg(n) << QStringLiteral("Left(%1,3)").arg(n)
                   << QStringLiteral("SubStr(%1,2,4)").arg(n)
                   << QStringLiteral("Upper(SubStr(%1,-3))").arg(n)
                   << QStringLiteral("Left(Upper(%1),%2)").arg(n).arg(f.length + 4);
            // Only the joined expression goes without this field; its single shapes are already in
            // the list. A later, narrower N field may still fit.
            if (joinedLength + 5 > xbase::kCdxMaxKeyLength) continue;
            // Left(X,5) of a field three wide gives three characters, so the smaller of the two is
            // counted.
            joinedLength += std::min(5, f.length);
            joined += (joined.isEmpty() ? QString() : QStringLiteral("+")) +
                      QStringLiteral("Upper(Left(%1,5))").arg(n);
        } else if (f.type == 'N') {
            // For a field N 10 3 these are Str(X,10,3), Str(X,10), Str(X,12,4) and Str(X,7,0): its
            // own format, no decimals given, wider with one more decimal, and narrower without
            // decimals. The max keeps the last width at 1 or more for fields of three digits or
            // fewer.
            shapes << QStringLiteral("Str(%1,%2,%3)").arg(n).arg(f.length).arg(f.decimals)
                   << QStringLiteral("Str(%1,%2)").arg(n).arg(f.length)
                   << QStringLiteral("Str(%1,%2,%3)").arg(n).arg(f.length + 2).arg(f.decimals + 1)
                   << QStringLiteral("Str(%1,%2,0)").arg(n).arg(std::max(1, f.length - 3));
            if (joinedLength + f.length > xbase::kCdxMaxKeyLength) continue;
            joinedLength += f.length;
            joined += (joined.isEmpty() ? QString() : QStringLiteral("+")) +
                      QStringLiteral("Str(%1,%2,%3)").arg(n).arg(f.length).arg(f.decimals);
        }
    }
    // A table with no C or N field leaves nothing to join, and an empty expression must not be
    // added.
    if (!joined.isEmpty()) shapes << joined;
    return shapes;
}

// Every table checked: the fixtures of another engine and the shipped catalogue.
QStringList TablePaths() {
    QStringList paths;
    const QDir fixtures(testing_support::FixturesDir());
    for (const QString& name : fixtures.entryList({QStringLiteral("*.dbf")}, QDir::Files)) {
        paths << fixtures.filePath(name);
    }
    // The catalogue lives in the resources folder, so the listing of the fixtures does not find
    // it.
    paths << testing_support::ResourcesDir() + QStringLiteral("/shipped/TlIngredSA.Dbf");
    return paths;
}

TEST(CdxKeyBuilderTables, BuildsTheEvaluatorsKeysForEveryRecordOfEveryTable) {
    int compiled = 0;
    for (const QString& path : TablePaths()) {
        SCOPED_TRACE(path.toStdString());
        const Table t = Load(path);
        ASSERT_TRUE(t.dbf);
        for (const QString& shape : ShapesOver(t.dbf->fields())) {
            SCOPED_TRACE(shape.toStdString());
            const std::optional<CompiledKey> c = CompileKey(t, shape);
            ASSERT_TRUE(c);
            // The builder must take each shape made by ShapesOver; a declined one is a failure,
            // not a case to skip.
            ASSERT_TRUE(c->builder.valid());
            ++compiled;
            for (int64_t rec = 1; rec <= int64_t(t.records.size()); ++rec) {
                const QByteArray built = BuiltKey(t, *c, rec);
                const QByteArray evaluated = EvaluatedKey(t, *c, rec);
                // Compared as hex so that blanks and control bytes can be read in a failure. The
                // first difference ends the test, which avoids one message per record.
                ASSERT_EQ(built.toHex(' '), evaluated.toHex(' ')) << "record " << rec;
            }
        }
    }
    // Keeps the test from passing when few or no shapes were tried.
    EXPECT_GT(compiled, 40);
}

// The keys the other engine (and the catalogue's maker) stored in each tag are the keys both
// ways of building give for the record each key points at.
TEST(CdxKeyBuilderTables, BuildsTheStoredKeysOfEveryTag) {
    int tagsBuilt = 0;
    for (const QString& path : TablePaths()) {
        SCOPED_TRACE(path.toStdString());
        const Table t = Load(path);
        ASSERT_TRUE(t.dbf);
        const QFileInfo info(path);
        QString cdx = info.dir().filePath(info.completeBaseName() + QStringLiteral(".cdx"));
        // The extension may be in capitals, which matters where file names are case-sensitive. A
        // table with neither file has no tags to check and is passed over.
        if (!QFileInfo::exists(cdx)) cdx = info.dir().filePath(info.completeBaseName() + QStringLiteral(".CDX"));
        if (!QFileInfo::exists(cdx)) continue;
        auto file = core::OpenPosixFile(cdx, core::OpenMode::kReadOnly);
        ASSERT_TRUE(file.ok());
        auto bag = xbase::CdxBag::Open(std::move(*file), false);
        ASSERT_TRUE(bag.ok()) << bag.status().message().toStdString();
        for (int i = 0; i < (*bag)->tagCount(); ++i) {
            xbase::CdxTag* tag = (*bag)->tag(i);
            SCOPED_TRACE(tag->keyExpr().toStdString());
            // The stored key length is passed on, since the tag may cut or pad what the expression
            // gives.
            const std::optional<CompiledKey> c = CompileKey(t, tag->keyExpr(), tag->keyLength());
            ASSERT_TRUE(c);
            // The tag gets the type found from its expression before any order walks its keys.
            tag->SetKeyType(c->type);
            // Adds one for a tag the builder takes. Tags it declines are still walked and checked
            // against the evaluator.
            tagsBuilt += c->builder.valid();
            xbase::CdxOrder order(bag->get(), tag);
            xbase::CdxCursor cursor;
            ASSERT_TRUE(order.Top(&cursor).ok());
            int64_t keys = 0;
            while (cursor.valid) {
                const int64_t rec = cursor.record;
                // Checked before the record number is used, because both key functions index the
                // records with rec - 1.
                ASSERT_TRUE(rec >= 1 && rec <= int64_t(t.records.size()));
                EXPECT_EQ(EvaluatedKey(t, *c, rec).toHex(' '), cursor.key.toHex(' '))
                    << "record " << rec;
                if (c->builder.valid()) {
                    EXPECT_EQ(BuiltKey(t, *c, rec).toHex(' '), cursor.key.toHex(' '))
                        << "record " << rec;
                }
                ++keys;
                ASSERT_TRUE(order.Next(&cursor).ok());
            }
            // A table with records must have at least one key in each tag, and an empty table
            // none. The exact count is not compared.
            EXPECT_EQ(keys > 0, !t.records.empty());
        }
    }
    // Without this, a builder that declined nearly every tag would still pass, as its keys are
    // compared only when it is valid.
    EXPECT_GE(tagsBuilt, 10);
}

}  // namespace
