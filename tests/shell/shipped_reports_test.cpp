/*
 * Checks the report files that ship with the program and how they are copied to a data folder.
 * Each is first loaded as a report definition. A copy is then made into a folder where one name is
 * already taken by a user's file, and repeated once that file is gone.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "data/shipped_files.h"
#include "platform/notify/notifier.h"
#include "platform/report/report_definition.h"
#include "test_support.h"
#include "told_by_window.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

// The report files in the resource folder are valid, and reach a data folder the way the
// shipped tables do: copied when missing, never over the user's own.
TEST(ShippedReports, AreValidAndReachTheDataFolderWithoutOverwritingTheUsers) {
    const QString shipped = testing_support::ResourcesDir() + QStringLiteral("/shipped");
    const QStringList reports = QDir(shipped).entryList({QStringLiteral("*.rpt")}, QDir::Files);
    // The rest of the test indexes the first report, so an empty folder must stop it here.
    ASSERT_FALSE(reports.isEmpty());
    for (const QString& name : reports) {
        auto def = report::LoadDefinition(QDir(shipped).filePath(name));
        EXPECT_TRUE(def.ok()) << def.status().message().toStdString();
    }

    QTemporaryDir data;
    // The user's file has the name in capitals, so the copy must recognise it without regard to
    // case.
    const QString mine = data.filePath(reports[0].toUpper());
    WriteFileBytes(mine, "the user's own layout");
    notify::RecordingNotifier notifier;
    const QStringList copied = CopyShippedFiles(shipped, data.path());
    EXPECT_TRUE(notifier.entries().empty());
    EXPECT_FALSE(copied.contains(reports[0]));
    EXPECT_EQ(ReadFileBytes(mine), "the user's own layout");
    // Starts at 1 because report 0 is the one that the user already has.
    for (int i = 1; i < reports.size(); ++i) {
        EXPECT_TRUE(copied.contains(reports[i])) << reports[i].toStdString();
        EXPECT_EQ(ReadFileBytes(data.filePath(reports[i])), ReadFileBytes(QDir(shipped).filePath(reports[i])));
    }
    // With the user's file removed, the same call must now supply the shipped one.
    QDir(data.path()).remove(reports[0].toUpper());
    EXPECT_TRUE(CopyShippedFiles(shipped, data.path()).contains(reports[0]));
    EXPECT_EQ(ReadFileBytes(data.filePath(reports[0])), ReadFileBytes(QDir(shipped).filePath(reports[0])));
}

}  // namespace
