#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "data/shipped_files.h"
#include "platform/notify/notifier.h"
#include "test_support.h"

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

    notify::RecordingNotifier notifier;
    const QStringList copied = CopyShippedFiles(res.path(), data.path());

    EXPECT_EQ(copied, QStringList({QStringLiteral("TlIngredSA.CDX"),
                                   QStringLiteral("TlIngredSA.Dbf")}));
    EXPECT_EQ(ReadFileBytes(data.filePath(QStringLiteral("TlIngredSA.Dbf"))), "catalogue");
    EXPECT_EQ(ReadFileBytes(data.filePath(QStringLiteral("RECCATEG.DBF"))), "user categories");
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
    ASSERT_EQ(notifier.entries().size(), 1u);
    EXPECT_TRUE(notifier.entries()[0].text.contains(QStringLiteral("\"A.DBF\"")));
    EXPECT_EQ(notifier.entries()[0].icon, notify::Icon::kError);
}

}  // namespace
