/*
 * Runs the backup on a temporary data folder filled with table files and decoys, then asks the
 * external unzip program what went into the day's archive. RunBackup takes the folder and a date,
 * writes an archive named after that date into the Respaldo folder, tells the outcome through the
 * notifier and returns whether it succeeded. A RecordingNotifier has to exist before the call to
 * catch the messages. The failure cases also check that what stood in the way was not overwritten.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "data/backup.h"
#include "platform/notify/notifier.h"
#include "test_support.h"
#include "told_by_window.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::RunProgram;
using testing_support::WriteFileBytes;

// The whole message after an ordinary backup, but only its beginning when left-out files are named
// behind it.
const QString kDone = QStringLiteral(u"El proceso de respaldo concluyó satisfactoriamente");

// The table files of a data folder as the program keeps them, in the case it writes them.
const QStringList kBackedUp = {
    QStringLiteral("MenuMaster.DBF"),   QStringLiteral("MenuMaster.CDX"),
    QStringLiteral("MenuDetail.DBF"),   QStringLiteral("MenuDetail.CDX"),
    QStringLiteral("MenuIngs.DBF"),     QStringLiteral("MenuIngs.CDX"),
    QStringLiteral("Personal.DBF"),     QStringLiteral("Personal.CDX"),
    QStringLiteral("TlRecetasMast.DBF"), QStringLiteral("TlRecetasMast.CDX"),
    QStringLiteral("TlRecetasMast.FPT"), QStringLiteral("TlRecetasIng.DBF"),
    QStringLiteral("TlRecetasIng.CDX"), QStringLiteral("TlRecetasProc.DBF"),
    QStringLiteral("TlRecetasProc.CDX"), QStringLiteral("TlRecetasProc.FPT"),
    QStringLiteral("TalvenoraSA.DBF"),  QStringLiteral("Proveedores.DBF"),
    QStringLiteral("Proveedores.CDX"),  QStringLiteral("Proveedores.FPT"),
    QStringLiteral("TlComidas.DBF"),    QStringLiteral("TlComidas.CDX"),
    QStringLiteral("Precios.DBF"),      QStringLiteral("Precios.CDX"),
    QStringLiteral("RecCateg.Dbf"),     QStringLiteral("TlIngredSA.Dbf"),
    QStringLiteral("TlIngredSA.CDX"),   QStringLiteral("TlSemana.DBF"),
    QStringLiteral("TlSemana.CDX"),     QStringLiteral("TLSAMSEMANA.DBF"),
    QStringLiteral("TLSAMSEMANA.CDX"),  QStringLiteral("TlSapSemana.dbf"),
    QStringLiteral("TlSapSemana.CDX"),  QStringLiteral("MenuIngCtl.DBF"),
    QStringLiteral("MenuIngCtl.CDX"),   QStringLiteral("SemanaIngs.DBF"),
    QStringLiteral("SemanaIngs.CDX"),   QStringLiteral("SemanaIngCtl.DBF"),
    QStringLiteral("SemanaIngCtl.CDX"),
};
// Names close to those above that no mask may catch: MenuIngs.DBF.pack, for one, contains .DBF but
// does not end in it.
const QStringList kLeftOut = {
    QStringLiteral("REPORTES.DBF"),
    QStringLiteral("TalvenoraSX.DBF"), QStringLiteral("Marquell.ini"),
    // What a pack or create cut short leaves beside a masked table.
    QStringLiteral("MenuIngs.DBF.pack"), QStringLiteral("Personal.DBF.new"),
    QStringLiteral("TlRecetasMast.FPT.new"),
    // A save's journal, which only means something beside the tables it was written for.
    QStringLiteral("Diario-4242.jnl"),
};

class BackupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running without its folder.
        ASSERT_TRUE(dir.isValid());
        // Each file holds its own name 40 times: the contents differ from file to file and repeat
        // enough to be deflated instead of stored.
        for (const QString& name : kBackedUp + kLeftOut) {
            WriteFileBytes(dir.filePath(name), name.toLatin1().repeated(40));
        }
    }
    QString ArchivePath(const QString& name) const {
        return dir.filePath(QStringLiteral("Respaldo/") + name);
    }
    // unzip -Z1 prints one entry name per line; the empty piece after the last line break is
    // dropped.
    QStringList Listed(const QString& archive) const {
        return QString::fromUtf8(RunProgram(QStringLiteral("unzip"), {QStringLiteral("-Z1"), archive}))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QTemporaryDir dir;
    // Fixed, so the archive's name is known: TlSA261214.zip.
    const QDate day{2026, 12, 14};
};

TEST(BackupNames, ArchiveNameCarriesTheDay) {
    EXPECT_EQ(BackupArchiveName(QDate(2026, 12, 14)), QStringLiteral("TlSA261214.zip"));
    // Month and day are padded to two digits: 5 January 2031 gives 310105.
    EXPECT_EQ(BackupArchiveName(QDate(2031, 1, 5)), QStringLiteral("TlSA310105.zip"));
    // Pins the number of masks; adding or dropping one has to be matched here.
    EXPECT_EQ(BackupMasks().size(), 17);
}

TEST_F(BackupTest, WritesTheMaskedFilesOfTheDay) {
    notify::RecordingNotifier notifier;
    ASSERT_TRUE(RunBackup(dir.path(), day));
    EXPECT_EQ(notifier.texts(), QStringList({kDone}));
    EXPECT_EQ(notifier.entries()[0].caption, QStringLiteral("Respaldo"));

    const QString archive = ArchivePath(QStringLiteral("TlSA261214.zip"));
    QStringList listed = Listed(archive);
    QStringList expected = kBackedUp;
    // Both lists are sorted because the order of entries in the archive is not part of the check.
    listed.sort();
    expected.sort();
    EXPECT_EQ(listed, expected);
    // unzip -t unpacks the entries in memory and checks their CRCs.
    const QByteArray test = RunProgram(QStringLiteral("unzip"), {QStringLiteral("-t"), archive});
    EXPECT_TRUE(test.contains("No errors detected")) << test.toStdString();
    const QByteArray verbose = RunProgram(QStringLiteral("unzip"), {QStringLiteral("-v"), archive});
    // In the verbose listing, Stored marks an entry without compression and Defl:X one with
    // maximum deflation.
    EXPECT_FALSE(verbose.contains("Stored")) << "every entry is deflated";
    EXPECT_TRUE(verbose.contains("Defl:X")) << "deflated at the highest level";
}

TEST_F(BackupTest, ASecondBackupTheSameDayReplacesTheEntries) {
    notify::RecordingNotifier notifier;
    ASSERT_TRUE(RunBackup(dir.path(), day));
    WriteFileBytes(dir.filePath(QStringLiteral("Personal.DBF")), "changed since the morning");
    ASSERT_TRUE(RunBackup(dir.path(), day));
    const QString archive = ArchivePath(QStringLiteral("TlSA261214.zip"));
    // The same count after two runs shows that entries were replaced, not added a second time.
    EXPECT_EQ(Listed(archive).size(), kBackedUp.size());
    EXPECT_EQ(RunProgram(QStringLiteral("unzip"),
                         {QStringLiteral("-p"), archive, QStringLiteral("Personal.DBF")}),
              QByteArray("changed since the morning"));

    ASSERT_TRUE(RunBackup(dir.path(), day.addDays(1)));
    EXPECT_TRUE(QFile::exists(ArchivePath(QStringLiteral("TlSA261215.zip"))));
    EXPECT_EQ(notifier.texts(), QStringList({kDone, kDone, kDone}));
}

TEST_F(BackupTest, UsesAnExistingFolderOfAnyCase) {
    QDir(dir.path()).mkdir(QStringLiteral("RESPALDO"));
    notify::RecordingNotifier notifier;
    ASSERT_TRUE(RunBackup(dir.path(), day));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("RESPALDO/TlSA261214.zip"))));
    // On a file system that tells case apart, a second folder would appear here if the existing
    // one were overlooked.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Respaldo"))));
}

TEST_F(BackupTest, AFileNamedRespaldoIsReportedNotSuccess) {
    // A plain file of that name keeps the folder from being made; the backup must fail and leave
    // its bytes alone.
    WriteFileBytes(dir.filePath(QStringLiteral("Respaldo")), "in the way");
    notify::RecordingNotifier notifier;
    EXPECT_FALSE(RunBackup(dir.path(), day));
    ASSERT_EQ(notifier.entries().size(), 1u);
    EXPECT_EQ(notifier.entries()[0].icon, notify::Icon::kError);
    EXPECT_TRUE(notifier.texts()[0].contains(QStringLiteral("Respaldo")));
    EXPECT_FALSE(notifier.texts()[0].contains(kDone));
    EXPECT_EQ(ReadFileBytes(dir.filePath(QStringLiteral("Respaldo"))), QByteArray("in the way"));
}

TEST_F(BackupTest, ALinkInTheDataFolderIsLeftOutAndNamed) {
    // A table file replaced by a link to a file outside, and one by a link to nothing.
    const QString outside = dir.filePath(QStringLiteral("outside.txt"));
    WriteFileBytes(outside, "not the kitchen's");
    for (const auto& [name, target] :
         {std::pair{QStringLiteral("Personal.DBF"), outside},
          std::pair{QStringLiteral("Precios.CDX"), dir.filePath(QStringLiteral("gone"))}}) {
        // QFile::link does not replace an existing name, so the table file is removed first.
        QFile::remove(dir.filePath(name));
        ASSERT_TRUE(QFile::link(target, dir.filePath(name)));
    }
    notify::RecordingNotifier notifier;
    // Left-out links do not make the backup fail: it returns true, with one message that starts as
    // usual and also names both files.
    ASSERT_TRUE(RunBackup(dir.path(), day));
    ASSERT_EQ(notifier.texts().size(), 1);
    EXPECT_TRUE(notifier.texts()[0].startsWith(kDone));
    EXPECT_TRUE(notifier.texts()[0].contains(QStringLiteral("Personal.DBF")) &&
                notifier.texts()[0].contains(QStringLiteral("Precios.CDX")))
        << notifier.texts()[0].toStdString();
    const QStringList listed = Listed(ArchivePath(QStringLiteral("TlSA261214.zip")));
    EXPECT_FALSE(listed.contains(QStringLiteral("Personal.DBF")));
    EXPECT_FALSE(listed.contains(QStringLiteral("Precios.CDX")));
    EXPECT_TRUE(listed.contains(QStringLiteral("Personal.CDX")));
}

TEST_F(BackupTest, ARespaldoLinkedOutOfTheDataFolderIsRefusedAndNamed) {
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::link(elsewhere.path(), dir.filePath(QStringLiteral("Respaldo"))));
    notify::RecordingNotifier notifier;
    EXPECT_FALSE(RunBackup(dir.path(), day));
    ASSERT_EQ(notifier.entries().size(), 1u);
    EXPECT_EQ(notifier.entries()[0].icon, notify::Icon::kError);
    EXPECT_TRUE(notifier.texts()[0].contains(QStringLiteral("Respaldo")) &&
                notifier.texts()[0].contains(QStringLiteral(u"vínculo")))
        << notifier.texts()[0].toStdString();
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());

    // Nor is the day's archive written through a link in its place.
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("Respaldo"))));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Respaldo")));
    // target.zip does not exist, so writing through the link would create it, which the last check
    // would show.
    const QString target = elsewhere.filePath(QStringLiteral("target.zip"));
    ASSERT_TRUE(QFile::link(target, ArchivePath(QStringLiteral("TlSA261214.zip"))));
    // Emptied so that entry 0 is the message of the second run.
    notifier.clear();
    EXPECT_FALSE(RunBackup(dir.path(), day));
    EXPECT_TRUE(notifier.texts()[0].contains(QStringLiteral("TlSA261214.zip")));
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(BackupTest, ADamagedArchiveOfTheDayIsReported) {
    QDir(dir.path()).mkdir(QStringLiteral("Respaldo"));
    WriteFileBytes(ArchivePath(QStringLiteral("TlSA261214.zip")), "garbage");
    notify::RecordingNotifier notifier;
    EXPECT_FALSE(RunBackup(dir.path(), day));
    ASSERT_EQ(notifier.texts().size(), 1);
    EXPECT_TRUE(notifier.texts()[0].contains(QStringLiteral("TlSA261214.zip")));
    // The unreadable archive is kept as it is, not replaced by a new one.
    EXPECT_EQ(ReadFileBytes(ArchivePath(QStringLiteral("TlSA261214.zip"))), QByteArray("garbage"));
}

}  // namespace
