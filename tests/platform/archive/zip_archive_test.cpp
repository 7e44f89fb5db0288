/*
 * Exercises the zip archive functions and the file mask matcher on real files in a temporary
 * folder. The fixture gives a test an empty data folder and a path for the archive, which does not
 * exist until a test creates it. Most of the archive tests write files into the data folder, add
 * them by mask, and then check the returned result together with the archive or a separate target
 * folder. The unzip program gives a second opinion on what was written, and Python's zipfile makes
 * the archives whose entry names must differ from what AddFiles would store. Both programs must be
 * installed where the tests run.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/archive/file_mask.h"
#include "platform/archive/zip_archive.h"
#include "test_support.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::RunProgram;
using testing_support::RunPython;
using testing_support::WriteFileBytes;

// Lists the entry names in the order the archive holds them, so comparing the result with a list
// checks the order as well as the names.
QStringList UnzipNames(const QString& archive) {
    // -Z1 puts unzip in its listing mode with one bare name per line, without header or totals.
    const QString out = QString::fromUtf8(RunProgram(QStringLiteral("unzip"),
                                                     {QStringLiteral("-Z1"), archive}));
    // The output ends with a newline, which would otherwise give an empty last name.
    return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// unzip -t unpacks each entry in memory and compares its checksum, so this also notices wrong data
// behind a correct listing. The verdict is read from the program's success sentence, not from its
// exit code.
bool UnzipTests(const QString& archive) {
    const QByteArray out = RunProgram(QStringLiteral("unzip"), {QStringLiteral("-t"), archive});
    return out.contains("No errors detected");
}

// Writes an archive with Python's zipfile, for entry names our writer never makes.
void MakeZip(const QString& path, const QStringList& names) {
    // The archive path is argv[1] and the entry names follow it. Mode 'w' starts a new archive,
    // and writestr stores the names without needing files of those names on disk.
    RunPython(QStringLiteral("import sys, zipfile\n"
                             "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                             "    for n in sys.argv[2:]: z.writestr(n, 'data of ' + n)\n"),
              QStringList{path} + names);
}

// A mask has to cover the whole name: "Personal.*" refuses "PersonalX.dbf" because the X stands
// where the mask wants the dot. A star may take no characters at all, as in "MenuIngs.DBF" against
// "MenuIngs*.*", while a question mark takes exactly one. The dot is an ordinary character, so
// "*.*" does not match "README", unlike the old DOS habit.
TEST(FileMask, MatchesWithoutRegardToCase) {
    struct Case {
        const char* name;
        const char* mask;
        bool matches;
    };
    // The last row needs case folding beyond ASCII: Ñ and Ú have to match ñ and ú. In "aXbXc" the
    // second star of "*X*c" can take "bX", so a matcher must not stop at the first X it meets.
    const Case cases[] = {
        {"MenuMaster.DBF", "MenuMaster*.*", true},
        {"menumaster.cdx", "MenuMaster*.*", true},
        {"MenuMasterOld.FPT", "MenuMaster*.*", true},
        {"MenuIngCtl.DBF", "MenuIngs*.*", false},
        {"MenuIngs.DBF", "MenuIngs*.*", true},
        {"PERSONAL.dbf", "Personal.*", true},
        {"PersonalX.dbf", "Personal.*", false},
        {"TalvenoraSA.DBF", "TalvenoraSA.DBF", true},
        {"TalvenoraSX.DBF", "TalvenoraSA.DBF", false},
        {"TalvenoraSA.DBF.bak", "TalvenoraSA.DBF", false},
        {"README", "*.*", false},
        {"a.b", "?.?", true},
        {"ab.b", "?.?", false},
        {"TlRecetasMast.DBF", "TlRecetas*.*", true},
        {"TlRecetas", "TlRecetas*.*", false},
        {"x", "*", true},
        {"aXbXc", "*X*c", true},
        {"ñandú.dbf", "ÑANDÚ.*", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(archive::MatchesMask(QString::fromUtf8(c.name), QString::fromUtf8(c.mask)),
                  c.matches)
            << c.name << " ~ " << c.mask;
    }
}

// The members are built anew for each test, so no archive or data file carries over from one test
// to the next. The temporary folder and its contents go when dir is destroyed.
class ZipArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test works on paths
        // below a folder that could not be made.
        ASSERT_TRUE(dir.isValid());
        data = dir.filePath(QStringLiteral("data"));
        QDir().mkpath(data);
        zip = dir.filePath(QStringLiteral("backup.zip"));
    }
    void Write(const QString& name, const QByteArray& bytes) {
        WriteFileBytes(QDir(data).filePath(name), bytes);
    }

    QTemporaryDir dir;
    QString data;
    QString zip;
};

// The mask is in lower case and the files are not, so this also covers case-blind matching through
// AddFiles. The .DBF file is written first but .CDX is expected first in the result. The nested
// file shows that subfolders are not searched.
TEST_F(ZipArchiveTest, AddsMatchingFilesFlatAndDeflated) {
    Write(QStringLiteral("Personal.DBF"), QByteArray(5000, 'p'));
    Write(QStringLiteral("Personal.CDX"), QByteArray(3000, 'c'));
    Write(QStringLiteral("Other.DBF"), "o");
    QDir(data).mkpath(QStringLiteral("Personal.sub"));  // a folder never matches
    Write(QStringLiteral("Personal.sub/Personal.DBF"), "nested");

    auto added = archive::AddFiles(zip, data, {QStringLiteral("personal.*")});
    ASSERT_TRUE(added.ok()) << added.status().message().toStdString();
    EXPECT_EQ(added->added,
              QStringList({QStringLiteral("Personal.CDX"), QStringLiteral("Personal.DBF")}));
    EXPECT_TRUE(added->leftOut.isEmpty());
    EXPECT_EQ(UnzipNames(zip), added->added);
    EXPECT_TRUE(UnzipTests(zip));

    auto entries = archive::ListEntries(zip);
    ASSERT_TRUE(entries.ok());
    ASSERT_EQ(entries->size(), 2u);
    for (const archive::Entry& e : *entries) {
        EXPECT_TRUE(e.deflated) << e.name.toStdString();
        // Runs of a single letter shrink under deflate, so a strict comparison holds for both
        // entries.
        EXPECT_LT(e.compressedSize, e.size);
    }
}

// The second run finds one name already in the archive and one new one. Precios.DBF is expected to
// stay ahead of Precios.CDX, so the order is not simply sorted by name after a replacement.
TEST_F(ZipArchiveTest, ReplacesEntriesOfTheSameName) {
    Write(QStringLiteral("Precios.DBF"), "first");
    ASSERT_TRUE(archive::AddFiles(zip, data, {QStringLiteral("Precios.*")}).ok());
    Write(QStringLiteral("Precios.DBF"), "second, longer");
    Write(QStringLiteral("Precios.CDX"), "index");
    ASSERT_TRUE(archive::AddFiles(zip, data, {QStringLiteral("Precios.*")}).ok());
    EXPECT_EQ(UnzipNames(zip),
              QStringList({QStringLiteral("Precios.DBF"), QStringLiteral("Precios.CDX")}));
    // unzip -p writes the entry's bare content to its output. The new content is longer than the
    // old, so a size left over from the first run would show here.
    EXPECT_EQ(RunProgram(QStringLiteral("unzip"), {QStringLiteral("-p"), zip,
                                                   QStringLiteral("Precios.DBF")}),
              QByteArray("second, longer"));
    EXPECT_TRUE(UnzipTests(zip));
}

// The upper-case entry has to come from Python, since the data folder holds the name in mixed
// case. One entry must remain, spelled as the file on disk; two names differing only in case would
// compete for one file when extracted without regard to case.
TEST_F(ZipArchiveTest, ReplacesAnEntryWhoseNameDiffersInCase) {
    MakeZip(zip, {QStringLiteral("PRECIOS.DBF")});
    Write(QStringLiteral("Precios.DBF"), "new");
    ASSERT_TRUE(archive::AddFiles(zip, data, {QStringLiteral("Precios.*")}).ok());
    EXPECT_EQ(UnzipNames(zip), QStringList({QStringLiteral("Precios.DBF")}));
}

// Three things match the mask without being plain files: a link to an existing file, a link to
// nothing, and a named pipe. Each must be reported in leftOut, and the remaining file must still
// be archived.
TEST_F(ZipArchiveTest, LinksAndSpecialFilesAreLeftOutNamedAndNeverRead) {
    Write(QStringLiteral("Precios.DBF"), "kept");
    const QString outside = dir.filePath(QStringLiteral("secret"));
    WriteFileBytes(outside, "not in the folder");
    ASSERT_TRUE(QFile::link(outside, QDir(data).filePath(QStringLiteral("Precios.CDX"))));
    // A link whose target is missing counts as absent in an ordinary existence check, so it is the
    // one most easily dropped without being named.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("missing")),
                            QDir(data).filePath(QStringLiteral("Precios.FPT"))));
    // Opening a pipe for reading waits for a writer, so code that opened it would hang here
    // instead of failing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(QDir(data).filePath(QStringLiteral("Precios.tmp")))
                           .constData(),
                       0600),
              0);
    auto added = archive::AddFiles(zip, data, {QStringLiteral("Precios.*")});
    ASSERT_TRUE(added.ok()) << added.status().message().toStdString();
    EXPECT_EQ(added->added, QStringList({QStringLiteral("Precios.DBF")}));
    // Sorted before comparing, because the test does not fix the order in which left-out names are
    // reported.
    QStringList leftOut = added->leftOut;
    leftOut.sort();
    EXPECT_EQ(leftOut, QStringList({QStringLiteral("Precios.CDX"), QStringLiteral("Precios.FPT"),
                                    QStringLiteral("Precios.tmp")}));
    EXPECT_EQ(UnzipNames(zip), QStringList({QStringLiteral("Precios.DBF")}));
}

TEST_F(ZipArchiveTest, ReportsAFileThatIsNoArchive) {
    Write(QStringLiteral("Precios.DBF"), "x");
    WriteFileBytes(zip, "this is not a zip file at all");
    auto added = archive::AddFiles(zip, data, {QStringLiteral("Precios.*")});
    ASSERT_FALSE(added.ok());
    EXPECT_TRUE(added.status().IsCorruption());
    EXPECT_TRUE(added.status().message().startsWith(zip));
    // The failed call must not have replaced or extended the user's file, even though it was asked
    // to write to that path.
    EXPECT_EQ(ReadFileBytes(zip), QByteArray("this is not a zip file at all"));
    EXPECT_FALSE(archive::ListEntries(zip).ok());
    EXPECT_FALSE(archive::ExtractFiles(zip, data, {QStringLiteral("*")}).ok());
}

TEST_F(ZipArchiveTest, ReportsAFailedFinalWrite) {
    Write(QStringLiteral("Precios.DBF"), "x");
    // Nothing can be created in /proc: the final write of the archive fails.
    const QString impossible = QStringLiteral("/proc/talvenora-test-backup.zip");
    auto added = archive::AddFiles(impossible, data, {QStringLiteral("Precios.*")});
    ASSERT_FALSE(added.ok());
    EXPECT_TRUE(added.status().IsIoError());
    // The message has to begin with the path the caller passed, so naming some intermediate file
    // would not be enough.
    EXPECT_TRUE(added.status().message().startsWith(impossible))
        << added.status().message().toStdString();
}

// The target already has PERSONAL.dbf, and the entry Personal.DBF must go into that file and keep
// its spelling. TlRecetasMast.DBF has no counterpart and is created. Precios.DBF is in the archive
// too but matches neither mask, so its current content stays.
TEST_F(ZipArchiveTest, ExtractsMatchingEntriesReplacingFilesOfAnyCase) {
    Write(QStringLiteral("Personal.DBF"), "archived personal");
    Write(QStringLiteral("TlRecetasMast.DBF"), "archived recipes");
    Write(QStringLiteral("Precios.DBF"), "archived prices");
    ASSERT_TRUE(archive::AddFiles(zip, data, {QStringLiteral("*.DBF")}).ok());

    const QString target = dir.filePath(QStringLiteral("target"));
    QDir().mkpath(target);
    WriteFileBytes(QDir(target).filePath(QStringLiteral("PERSONAL.dbf")), "current");
    WriteFileBytes(QDir(target).filePath(QStringLiteral("Precios.DBF")), "current prices");
    auto written = archive::ExtractFiles(zip, target,
                                         {QStringLiteral("personal.*"), QStringLiteral("TlRecetas*.*")});
    ASSERT_TRUE(written.ok()) << written.status().message().toStdString();
    EXPECT_EQ(written->size(), 2);
    EXPECT_EQ(ReadFileBytes(QDir(target).filePath(QStringLiteral("PERSONAL.dbf"))),
              QByteArray("archived personal"));
    EXPECT_EQ(ReadFileBytes(QDir(target).filePath(QStringLiteral("TlRecetasMast.DBF"))),
              QByteArray("archived recipes"));
    EXPECT_EQ(ReadFileBytes(QDir(target).filePath(QStringLiteral("Precios.DBF"))),
              QByteArray("current prices"));
    // This check needs a file system that tells case apart; elsewhere PERSONAL.dbf would answer to
    // this name.
    EXPECT_FALSE(QFile::exists(QDir(target).filePath(QStringLiteral("Personal.DBF"))));
}

// A good entry comes first in each archive and the bad one second. The empty target folder
// therefore shows that all names are checked before the first file is written, not one by one
// while extracting.
TEST_F(ZipArchiveTest, RefusesEntryNamesWithFolders) {
    const QString target = dir.filePath(QStringLiteral("target"));
    QDir().mkpath(target);
    // The backslash is a plain character on Linux but a separator on Windows, so it is refused as
    // well. "Personal..DBF" names no folder, yet two dots in a row are enough for a refusal.
    const QStringList bad = {QStringLiteral("../Personal.DBF"), QStringLiteral("sub/Personal.DBF"),
                             QStringLiteral("..\\Personal.DBF"), QStringLiteral("/tmp/Personal.DBF"),
                             QStringLiteral("Personal..DBF")};
    for (const QString& name : bad) {
        QFile::remove(zip);
        MakeZip(zip, {QStringLiteral("Personal.DBF"), name});
        auto written = archive::ExtractFiles(zip, target, {QStringLiteral("*")});
        ASSERT_FALSE(written.ok()) << name.toStdString();
        EXPECT_TRUE(written.status().IsInvalidArgument());
        EXPECT_TRUE(written.status().message().contains(name));
        EXPECT_TRUE(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty())
            << name.toStdString();
        // This is where "../Personal.DBF" would land, one level above the target folder.
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Personal.DBF"))));
    }
}

TEST_F(ZipArchiveTest, ReportsADamagedEntryAndKeepsTheFile) {
    Write(QStringLiteral("Personal.DBF"), QByteArray(2000, 'a'));
    ASSERT_TRUE(archive::AddFiles(zip, data, {QStringLiteral("Personal.*")}).ok());
    // The name Personal.DBF has 8 + 1 + 3 = 12 characters, so the changed byte is at offset 44,
    // the third byte of the compressed data. That holds as long as the local header carries no
    // extra field. XOR with a nonzero value is certain to change the byte.
    QByteArray bytes = ReadFileBytes(zip);
    // The deflated data start after the 30-byte local header and the 12-byte name.
    bytes[30 + 12 + 2] = char(bytes[30 + 12 + 2] ^ 0x55);
    WriteFileBytes(zip, bytes);
    const QString target = dir.filePath(QStringLiteral("target"));
    QDir().mkpath(target);
    WriteFileBytes(QDir(target).filePath(QStringLiteral("Personal.DBF")), "current");
    auto written = archive::ExtractFiles(zip, target, {QStringLiteral("*")});
    ASSERT_FALSE(written.ok());
    EXPECT_TRUE(written.status().message().contains(QStringLiteral("Personal.DBF")));
    EXPECT_EQ(ReadFileBytes(QDir(target).filePath(QStringLiteral("Personal.DBF"))),
              QByteArray("current"));
}

// A missing archive has its own status, apart from the corruption reported for a file that is no
// archive, so callers can tell the two cases apart.
TEST_F(ZipArchiveTest, AMissingArchiveIsNotFound) {
    auto listed = archive::ListEntries(dir.filePath(QStringLiteral("none.zip")));
    ASSERT_FALSE(listed.ok());
    EXPECT_TRUE(listed.status().IsNotFound());
}

}  // namespace
