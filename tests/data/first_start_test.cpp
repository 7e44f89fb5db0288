#include <gtest/gtest.h>

#include <map>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include "data/lookup_lists.h"
#include "data/schema.h"
#include "data/shared_servers.h"
#include "data/startup_checks.h"
#include "maintenance_fixture.h"
#include "platform/core/file_resolver.h"
#include "table_rows.h"

// A first start in a folder that holds only the shipped files, seen from outside: the files
// it leaves, read by other xBase tools, and a second start that writes nothing.
namespace {

class FirstStart : public DataFolderTest {
protected:
    // Upper-cased names of the folder's files, sorted (the engine keeps the case it was given).
    QStringList FileNames() const {
        QStringList names;
        for (const QString& name : QDir(folder()).entryList(QDir::Files | QDir::Hidden)) {
            names << name.toUpper();
        }
        names.sort();
        return names;
    }

    std::map<QString, QByteArray> Hashes() const {
        std::map<QString, QByteArray> hashes;
        for (const QString& name : QDir(folder()).entryList(QDir::Files | QDir::Hidden)) {
            QFile f(path(name));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
            QCryptographicHash hash(QCryptographicHash::Sha256);
            hash.addData(&f);
            hashes[name] = hash.result().toHex();
        }
        return hashes;
    }
};

// True when `key` is one numeric field of `layout`: index_dump reads such a tag as numbers.
bool NumericKey(const TableLayout& layout, const QString& key) {
    const int index = layout.fieldIndex(key.trimmed());
    return index >= 0 && layout.fields[size_t(index)].type == 'N';
}

QString BagOf(const TableLayout& layout) { return layout.fileName + QStringLiteral(".CDX"); }

TEST_F(FirstStart, LeavesTablesOtherToolsReadAndASecondStartWritesNothing) {
    CopyShipped();
    QStringList expected = FileNames();
    ASSERT_FALSE(expected.isEmpty());
    RunStartupChecks();
    ASSERT_TRUE(GBASESNUEVAS);
    ASSERT_TRUE(m_notifier.entries().empty()) << m_notifier.texts().join(u'|').toStdString();

    // Exactly the 17 tables with their bags and memo files, beside the shipped files.
    QStringList tables;
    for (ProgramTable t : KeptTables()) {
        const TableLayout& layout = TableLayoutOf(t);
        tables << TableFileOf(layout);
        expected << TableFileOf(layout).toUpper();
        if (!layout.tags.empty()) expected << BagOf(layout).toUpper();
        if (layout.hasMemo()) expected << (layout.fileName + QStringLiteral(".FPT")).toUpper();
    }
    expected.sort();
    EXPECT_EQ(FileNames(), expected);

    // python3-dbf opens every table with its memo file and reads every field of every record.
    const QByteArray read = testing_support::RunPython(QStringLiteral(R"(
import sys, dbf
for name in sys.argv[1:]:
    t = dbf.Table(name, codepage='cp1252')
    t.open(dbf.READ_ONLY)
    for r in t:
        for f in t.field_names:
            r[f]
    print(name, len(t.field_names), len(t))
    t.close()
)"),
                                                       tables);
    EXPECT_EQ(read.count('\n'), tables.size()) << read.toStdString();

    // index_dump lists the tags of every bag, and each tag one key per record.
    std::vector<ProgramTable> bagged = KeptTables();
    bagged.push_back(ProgramTable::kTlIngredSA);
    for (ProgramTable t : bagged) {
        const TableLayout& layout = TableLayoutOf(t);
        if (layout.tags.empty()) continue;
        SCOPED_TRACE(layout.fileName.toStdString());
        const QString bag = core::ResolveInFolder(folder(), BagOf(layout));
        QStringList listed = IndexDump(bag, "char");
        QStringList names;
        for (const TagDef& tag : layout.tags) names << tag.name.left(10).toUpper();
        listed.sort();
        names.sort();
        EXPECT_EQ(listed, names);
        const qsizetype records = table_rows::RecordCount(TableFileOf(layout));
        for (const TagDef& tag : layout.tags) {
            const char* type = NumericKey(layout, tag.key) ? "num" : "char";
            EXPECT_EQ(IndexDump(bag, type, tag.name.left(10).toUpper()).size(), records)
                << tag.name.toStdString();
        }
    }
    const QString suppliers = core::ResolveInFolder(folder(), QStringLiteral("Proveedores.CDX"));
    EXPECT_EQ(IndexDump(suppliers, "num", QStringLiteral("NUMERO")),
              QStringList{QStringLiteral("1 1")});
    EXPECT_EQ(IndexDump(suppliers, "char", QStringLiteral("NOMBRE")),
              QStringList{QString::fromLatin1("*Omisi\xf3n 1")});
    EXPECT_EQ(IndexDump(path(QStringLiteral("TlComidas.CDX")), "num", QStringLiteral("REGISTRO")),
              QStringList{QStringLiteral("1 1")});

    // A second start, and the shared servers opened, read and closed, change no byte.
    const auto before = Hashes();
    RunStartupChecks();
    EXPECT_FALSE(GBASESNUEVAS);
    ABREBD();
    FILLINGREDS();
    CIERRABD();
    EXPECT_EQ(Hashes(), before);
    EXPECT_TRUE(m_notifier.entries().empty()) << m_notifier.texts().join(u'|').toStdString();
}

}  // namespace
