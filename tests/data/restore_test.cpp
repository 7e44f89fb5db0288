/*
 * Checks listing the backup archives and restoring one of them over the data folder. The shared
 * helper writes files, backs them up, overwrites them and restores, so a file's content tells
 * whether it was brought back. Other tests build archives with a Python script to get contents
 * that the backup itself would not write. Each test works in its own temporary folder, which goes
 * away with it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "data/backup.h"
#include "data/restore.h"
#include "platform/notify/notifier.h"
#include "test_support.h"
#include "told_by_window.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::RunPython;
using testing_support::WriteFileBytes;

// Writes each of `names` into `dir` as "backed up <name>", backs the folder up on 14 December
// 2026, writes "changed" over each, and restores that day's archive.
auto BackUpChangeAndRestore(const QTemporaryDir& dir, const QStringList& names) {
    for (const QString& name : names) {
        WriteFileBytes(dir.filePath(name), "backed up " + name.toLatin1());
    }
    notify::RecordingNotifier notifier;
    // The day fixes the archive's name: 14 December 2026 becomes 261214, year first, which is the
    // name restored below.
    EXPECT_TRUE(RunBackup(dir.path(), QDate(2026, 12, 14)));
    // Must follow the backup: "changed" then marks a file the restore left alone, and "backed up"
    // one it replaced.
    for (const QString& name : names) WriteFileBytes(dir.filePath(name), "changed");
    return RestoreArchive(dir.path(), QStringLiteral("TlSA261214.zip"));
}

TEST(RestoreList, ShowsTheNewestArchiveFirstWithItsDate) {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("Respaldo"));
    // Covers an extension in capitals, a file that is no archive, and an archive whose name holds
    // no valid date.
    for (const char* name : {"TlSA261214.zip", "TlSA261215.ZIP", "TlSA251231.zip", "notes.txt",
                             "TlSAxx0101.zip"}) {
        WriteFileBytes(dir.filePath(QStringLiteral("Respaldo/") + QLatin1String(name)), "x");
    }
    const std::vector<RestoreRow> rows = ListBackupArchives(dir.path());
    ASSERT_EQ(rows.size(), 4u);
    // The archive without a readable date is still listed, with an invalid date. It comes first,
    // as it would in descending order of names, where "x" sorts after the digits.
    EXPECT_EQ(rows[0].Archivo, QStringLiteral("TlSAxx0101.zip"));
    EXPECT_FALSE(rows[0].Fecha.isValid());
    EXPECT_EQ(rows[1].Archivo, QStringLiteral("TlSA261215.ZIP"));
    EXPECT_EQ(rows[1].Fecha, QDate(2026, 12, 15));
    EXPECT_EQ(rows[2].Archivo, QStringLiteral("TlSA261214.zip"));
    EXPECT_EQ(rows[2].Fecha, QDate(2026, 12, 14));
    EXPECT_EQ(rows[3].Fecha, QDate(2025, 12, 31));
}

// A folder that was never backed up gives an empty list and not an error.
TEST(RestoreList, IsEmptyWithoutABackupFolder) {
    QTemporaryDir dir;
    EXPECT_TRUE(ListBackupArchives(dir.path()).empty());
}

TEST(RestoreArchive, BringsBackRecipesAndPersonalIngredientsOnly) {
    QTemporaryDir dir;
    const QStringList names = {QStringLiteral("Personal.DBF"), QStringLiteral("Personal.CDX"),
                               QStringLiteral("TlRecetasMast.DBF"), QStringLiteral("Precios.DBF")};
    auto written = BackUpChangeAndRestore(dir, names);
    ASSERT_TRUE(written.ok()) << written.status().message().toStdString();
    // Three of the four files are written back; the price table keeps what it held after the
    // backup, as the last check shows.
    EXPECT_EQ(written->size(), 3);
    EXPECT_EQ(ReadFileBytes(dir.filePath(QStringLiteral("Personal.DBF"))),
              QByteArray("backed up Personal.DBF"));
    EXPECT_EQ(ReadFileBytes(dir.filePath(QStringLiteral("TlRecetasMast.DBF"))),
              QByteArray("backed up TlRecetasMast.DBF"));
    EXPECT_EQ(ReadFileBytes(dir.filePath(QStringLiteral("Precios.DBF"))), QByteArray("changed"));
}

TEST(RestoreArchive, BringsBackTheWeeksAndTheirDays) {
    QTemporaryDir dir;
    // The differing case of the extensions is deliberate: names must be matched without regard to
    // case, yet restored to the files as they are spelled here.
    const QStringList names = {QStringLiteral("TlSemana.DBF"), QStringLiteral("TlSemana.CDX"),
                               QStringLiteral("TlSAMSemana.dbf"), QStringLiteral("TlSAMSemana.CDX")};
    auto written = BackUpChangeAndRestore(dir, names);
    ASSERT_TRUE(written.ok()) << written.status().message().toStdString();
    for (const QString& name : names) {
        EXPECT_EQ(ReadFileBytes(dir.filePath(name)), "backed up " + name.toLatin1()) << name.toStdString();
    }
}

TEST(RestoreArchive, AnArchiveWithoutTheWeeksStillRestores) {
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    // No backup runs in this test, so the archive folder has to be made by hand.
    QDir().mkpath(data + QStringLiteral("/Respaldo"));
    // An archive as the backup wrote it before it took the weeks.
    RunPython(QStringLiteral("import sys, zipfile\n"
                             "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                             "    z.writestr('Personal.DBF', 'old backup')\n"
                             "    z.writestr('TlRecetasMast.DBF', 'old recipes')\n"),
              {data + QStringLiteral("/Respaldo/TlSA261201.zip")});
    // The archive holds no entry for this file; the restore must neither fail over that nor empty
    // or delete the current one.
    WriteFileBytes(data + QStringLiteral("/TlSemana.DBF"), "this week");
    auto written = RestoreArchive(data, QStringLiteral("TlSA261201.zip"));
    ASSERT_TRUE(written.ok()) << written.status().message().toStdString();
    EXPECT_EQ(written->size(), 2);
    EXPECT_EQ(ReadFileBytes(data + QStringLiteral("/Personal.DBF")), QByteArray("old backup"));
    EXPECT_EQ(ReadFileBytes(data + QStringLiteral("/TlSemana.DBF")), QByteArray("this week"));
}

TEST(RestoreArchive, RefusesEntriesOutsideTheDataFolder) {
    QTemporaryDir dir;
    // The data folder sits one level down, so an entry that climbs out with ../ would still land
    // inside the temporary folder, where the test can look for it.
    const QString data = dir.filePath(QStringLiteral("data"));
    QDir().mkpath(data + QStringLiteral("/Respaldo"));
    RunPython(QStringLiteral("import sys, zipfile\n"
                             "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                             "    z.writestr('Personal.DBF', 'inside')\n"
                             "    z.writestr('../Personal.DBF', 'outside')\n"),
              {data + QStringLiteral("/Respaldo/TlSA261214.zip")});
    auto written = RestoreArchive(data, QStringLiteral("TlSA261214.zip"));
    ASSERT_FALSE(written.ok());
    EXPECT_TRUE(written.status().message().contains(QStringLiteral("../Personal.DBF")));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Personal.DBF"))));
    // The harmless entry comes first in the archive, so its absence shows that the entry names are
    // checked before anything is written: a refused archive changes nothing.
    EXPECT_FALSE(QFile::exists(data + QStringLiteral("/Personal.DBF")));

    EXPECT_FALSE(RestoreArchive(data, QStringLiteral("../x.zip")).ok());
}

TEST(RestoreArchive, ReplacesALinkToAFileOutsideTheDataFolderAndLeavesItsTarget) {
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    // The backup below is left to create its own archive folder; only the data folder is made
    // here.
    QDir().mkpath(data);
    WriteFileBytes(data + QStringLiteral("/Personal.DBF"), "backed up");
    notify::RecordingNotifier notifier;
    ASSERT_TRUE(RunBackup(data, QDate(2026, 12, 14)));
    const QString outside = dir.filePath(QStringLiteral("elsewhere.dbf"));
    WriteFileBytes(outside, "not ours");
    // The file must go first, because QFile::link does not replace an existing one.
    ASSERT_TRUE(QFile::remove(data + QStringLiteral("/Personal.DBF")));
    ASSERT_TRUE(QFile::link(outside, data + QStringLiteral("/Personal.DBF")));

    auto written = RestoreArchive(data, QStringLiteral("TlSA261214.zip"));
    ASSERT_TRUE(written.ok()) << written.status().message().toStdString();
    // Opening the link for writing would have changed the file it points to. The restore has to
    // replace the link itself, so the outside file keeps its bytes and an ordinary file stands in
    // the data folder.
    EXPECT_EQ(ReadFileBytes(outside), QByteArray("not ours"));
    EXPECT_FALSE(QFileInfo(data + QStringLiteral("/Personal.DBF")).isSymLink());
    EXPECT_EQ(ReadFileBytes(data + QStringLiteral("/Personal.DBF")), QByteArray("backed up"));
}

}  // namespace
