/*
 * Runs CopyShippedFiles between two temporary folders and checks which files arrive, what it
 * returns and what the user is told. It then checks the real shipped folder, first that the listed
 * files exist and then, with Python's dbfread as an independent reader, that two of its tables
 * have the expected fields and plausible rows.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "data/schema.h"
#include "data/shipped_files.h"
#include "platform/notify/notifier.h"
#include "test_support.h"
#include "told_by_window.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

TEST(ShippedFiles, CopiesWhatTheDataFolderLacksAndNeverOverwrites) {
    QTemporaryDir res, data;
    WriteFileBytes(res.filePath(QStringLiteral("TlIngredSA.Dbf")), "catalogue");
    WriteFileBytes(res.filePath(QStringLiteral("TlIngredSA.CDX")), "index");
    WriteFileBytes(res.filePath(QStringLiteral("RecCateg.Dbf")), "shipped categories");
    // The user's own categories, in another spelling of the name.
    WriteFileBytes(data.filePath(QStringLiteral("RECCATEG.DBF")), "user categories");

    // The notifier is not handed to the call, so it has to exist beforehand to record what the
    // copying tells.
    notify::RecordingNotifier notifier;
    const QStringList copied = CopyShippedFiles(res.path(), data.path());

    // The list names only what was copied, in this order; the category table is missing from it
    // because the data folder already has one.
    EXPECT_EQ(copied, QStringList({QStringLiteral("TlIngredSA.CDX"),
                                   QStringLiteral("TlIngredSA.Dbf")}));
    EXPECT_EQ(ReadFileBytes(data.filePath(QStringLiteral("TlIngredSA.Dbf"))), "catalogue");
    EXPECT_EQ(ReadFileBytes(data.filePath(QStringLiteral("RECCATEG.DBF"))), "user categories");
    // On a file system that respects case both spellings could exist side by side, and the program
    // would then have two category tables to choose from.
    EXPECT_FALSE(QFile::exists(data.filePath(QStringLiteral("RecCateg.Dbf"))));
    EXPECT_TRUE(notifier.entries().empty());
    // Nothing temporary is left behind, and a second run copies nothing.
    EXPECT_EQ(QDir(data.path()).entryList(QDir::Files).size(), 3);
    EXPECT_TRUE(CopyShippedFiles(res.path(), data.path()).isEmpty());
}

TEST(ShippedFiles, AFailedCopyNamesTheFileAndTheOthersGoOn) {
    QTemporaryDir res, data;
    WriteFileBytes(res.filePath(QStringLiteral("A.DBF")), "a");
    WriteFileBytes(res.filePath(QStringLiteral("B.DBF")), "b");
    // A folder where the temporary copy of A would go makes that copy fail.
    ASSERT_TRUE(QDir(data.path()).mkdir(QStringLiteral("A.DBF.tmp-copy")));

    notify::RecordingNotifier notifier;
    const QStringList copied = CopyShippedFiles(res.path(), data.path());

    EXPECT_EQ(copied, QStringList({QStringLiteral("B.DBF")}));
    // An ASSERT, since the next lines read the first entry.
    ASSERT_EQ(notifier.entries().size(), 1u);
    EXPECT_TRUE(notifier.entries()[0].text.contains(QStringLiteral("\"A.DBF\"")));
    EXPECT_EQ(notifier.entries()[0].icon, notify::Icon::kError);
}

TEST(ShippedFiles, TheRepositoryShipsTheTablesTheProgramNeeds) {
    const QString shipped = testing_support::ResourcesDir() + QStringLiteral("/shipped");
    for (const QString& name : ShippedTableFiles()) {
        EXPECT_TRUE(QFile::exists(QDir(shipped).filePath(name))) << name.toStdString();
    }
}

TEST(ShippedFiles, CatalogueAndCategoriesHaveTheLayoutsTheProgramReads) {
    const QString shipped = testing_support::ResourcesDir() + QStringLiteral("/shipped");
    // The script prints only after its asserts have passed, so a failed one leaves the output
    // without "Sopas" and fails the check at the end. Catalogue numbers must be unique and below
    // 20000, because the ingredient counter of a new folder starts at 20000 and a higher number
    // could be given out again.
    const QByteArray out = testing_support::RunPython(QStringLiteral(R"(
import sys, dbfread
cat = dbfread.DBF(sys.argv[1] + '/TlIngredSA.Dbf', encoding='cp1252')
rows = list(cat)
assert len(cat.fields) == 80 and cat.header.recordlen == 767
assert len(rows) >= 20
assert all(0 < r['CAMPO02'] < 20000 for r in rows)
assert len({r['CAMPO02'] for r in rows}) == len(rows)
assert all(r['CAMPO03'].strip() and r['CAMPO07'] > 0 and 0 < r['CAMPO08'] <= 1 for r in rows)
assert all(r['CAMPO11'] is not None for r in rows)
cats = dbfread.DBF(sys.argv[1] + '/RecCateg.Dbf', encoding='cp1252')
names = [f.name for f in cats.fields]
assert names[0] == 'RCCATNUM' and cats.fields[0].type == 'N' and cats.fields[0].length >= 3
assert names[1] == 'RCCATDESC' and cats.fields[1].type == 'C'
assert cats.fields[2].type == 'C' and cats.fields[2].length >= 2
print(len(rows), ' '.join(r['RCCATDESC'].strip() for r in cats))
)"),
                                                     {shipped});
    EXPECT_TRUE(out.contains("Sopas")) << out.toStdString();
}

}  // namespace
