// Extraction from archives that lie about their sizes, hold damaged data, or meet links in
// the target folder: nothing outside the folder is written, and a refused or failed
// extraction leaves the folder as it was.
#include <gtest/gtest.h>

#include <random>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/archive/zip_archive.h"
#include "platform/core/bytes.h"
#include "test_support.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

// Sets the uncompressed size that the local and central headers of every entry declare.
void DeclareSizes(const QString& zip, uint32_t size) {
    QByteArray bytes = ReadFileBytes(zip);
    auto* p = reinterpret_cast<uint8_t*>(bytes.data());
    // The file is searched byte by byte for header signatures, so the same four bytes inside entry
    // data would be patched too. The bound of 46 is the fixed length of a central header. The
    // shorter local headers need no separate bound, because the central directory follows them.
    for (qsizetype i = 0; i + 46 <= bytes.size(); ++i) {
        // The uncompressed size sits at offset 22 of a local header and at offset 24 of a central
        // one. Both are changed so that the two headers agree with each other and differ only from
        // the data.
        if (bytes.mid(i, 4) == QByteArray("PK\x03\x04", 4)) core::StoreLe32(p + i + 22, size);
        if (bytes.mid(i, 4) == QByteArray("PK\x01\x02", 4)) core::StoreLe32(p + i + 24, size);
    }
    WriteFileBytes(zip, bytes);
}

// The same seed gives the same bytes on each run, so a failure can be repeated. There are 40
// possible characters, about 5.3 bits of information in each 8-bit byte, so the compressed data
// stay at roughly two thirds of the size.
QByteArray Noise(int size, unsigned seed) {
    std::mt19937 rng(seed);
    QByteArray out(size, Qt::Uninitialized);
    for (char& c : out) c = char(rng() % 40 + 'A');  // compresses, but not to nothing
    return out;
}

// The members are public because the spoil functions further down reach m_zip and Target() through
// a ZipExtract reference. Protected access would not allow that from the class a TEST_F body
// belongs to.
class ZipExtract : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_source = m_dir.filePath(QStringLiteral("source"));
        m_target = m_dir.filePath(QStringLiteral("target"));
        m_zip = m_dir.filePath(QStringLiteral("backup.zip"));
        QDir().mkpath(m_source);
        QDir().mkpath(m_target);
    }
    // An archive of these files (written into the source folder first).
    void MakeArchive(const std::vector<std::pair<QString, QByteArray>>& files) {
        QStringList names;
        for (const auto& [name, bytes] : files) {
            WriteFileBytes(QDir(m_source).filePath(name), bytes);
            names << name;
        }
        // The file names serve as the masks. They hold no wildcards, so each picks just its own
        // file. A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(archive::AddFiles(m_zip, m_source, names).ok());
    }
    QString Target(const QString& name) const { return QDir(m_target).filePath(name); }
    // Every entry of the target folder with its bytes (links as "-> target").
    QStringList TargetState() const {
        QStringList out;
        // Hidden brings in dot files, and System brings in broken links and pipes, so leftovers of
        // those kinds also count as a change. Sorting by name lets two snapshots be compared
        // directly.
        const auto entries = QDir(m_target).entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& fi : entries) {
            // The link check comes first because isDir() follows links and would report a link to
            // a folder as a folder. Only the first 40 bytes of a file go in, so contents that a
            // test wants to tell apart must differ there.
            out << fi.fileName() + QStringLiteral(": ") +
                       (fi.isSymLink() ? QStringLiteral("-> ") + fi.symLinkTarget()
                        : fi.isDir()   ? QStringLiteral("folder")
                                       : QString::fromLatin1(ReadFileBytes(fi.filePath()).left(40)));
        }
        return out;
    }

    QTemporaryDir m_dir;
    QString m_source;
    QString m_target;
    QString m_zip;
};

// The link's name differs from the entry's only in case, so it is the file the entry must replace.
// Writing through it would change outside.txt. The result must be a regular file with the link's
// spelling, and the final snapshot shows that no second file stands beside it.
TEST_F(ZipExtract, ALinkInTheFolderIsReplacedAndItsTargetNeverWritten) {
    MakeArchive({{QStringLiteral("Personal.DBF"), "restored personal"}});
    const QString outside = m_dir.filePath(QStringLiteral("outside.txt"));
    WriteFileBytes(outside, "outside the data folder");
    ASSERT_TRUE(QFile::link(outside, Target(QStringLiteral("PERSONAL.dbf"))));

    auto written = archive::ExtractFiles(m_zip, m_target, {QStringLiteral("Personal.*")});
    ASSERT_TRUE(written.ok()) << written.status().message().toStdString();
    EXPECT_EQ(ReadFileBytes(outside), QByteArray("outside the data folder"));
    const QFileInfo restored(Target(QStringLiteral("PERSONAL.dbf")));
    EXPECT_FALSE(restored.isSymLink());
    EXPECT_EQ(ReadFileBytes(restored.filePath()), QByteArray("restored personal"));
    EXPECT_EQ(TargetState(), QStringList{QStringLiteral("PERSONAL.dbf: restored personal")});
}

TEST_F(ZipExtract, ArchivesDeclaringTooMuchAreRefusedBeforeAnythingIsWritten) {
    MakeArchive({{QStringLiteral("Personal.DBF"), QByteArray(2000, 'p')},
                 {QStringLiteral("Precios.DBF"), QByteArray(3000, 'q')}});
    WriteFileBytes(Target(QStringLiteral("Personal.DBF")), "current");
    const QStringList before = TargetState();
    struct Case {
        const char* name;
        uint32_t declared;  // per entry; 0: as written
        int64_t freeBytes;
        const char* message;
    };
    // The first case declares 2 × 4294967294 bytes, 4 bytes short of 8 GiB, with 1 TiB free, so
    // the disk cannot be the reason for refusing. The second keeps the true sizes: 2000 and 3000
    // bytes would each fit into 4000, but their sum of 5000 does not. The value stops short of
    // 0xFFFFFFFF, which in a zip header refers to a Zip64 size.
    const Case cases[] = {
        {"8 GiB in all", 0xFFFFFFFEu, int64_t(1) << 40, "more than the 4096.0 MiB a restore may write"},
        {"more than the disk has free", 0, 4000, "free on the disk of"},
    };
    for (const Case& c : cases) {
        // Each case has its own file name, 4294967294.zip and 0.zip, because QFile::copy does not
        // overwrite an existing file.
        const QString zip = m_dir.filePath(QStringLiteral("%1.zip").arg(c.declared));
        QFile::copy(m_zip, zip);
        if (c.declared) DeclareSizes(zip, c.declared);
        // Starts at -1, a value no buffer size can have, so the check below can tell "never set"
        // from an empty buffer.
        int64_t largest = -1;
        archive::ExtractOptions options;
        options.freeBytes = [&](const QString&) { return c.freeBytes; };
        options.largestBuffer = &largest;
        auto written = archive::ExtractFiles(zip, m_target, {QStringLiteral("*")}, options);
        ASSERT_FALSE(written.ok()) << c.name;
        EXPECT_TRUE(written.status().IsInvalidArgument()) << c.name;
        EXPECT_TRUE(written.status().message().startsWith(zip)) << c.name;
        EXPECT_TRUE(written.status().message().contains(QLatin1String(c.message)))
            << c.name << ": " << written.status().message().toStdString();
        EXPECT_EQ(largest, -1) << c.name;  // refused before a buffer was made
        EXPECT_EQ(TargetState(), before) << c.name;
    }
}

// Noise keeps the archive itself several megabytes long, so both reading and writing have to go in
// pieces. The largest table has 6 MiB and the largest buffer may have 1 MiB. The 100-byte table
// covers an entry much smaller than that limit.
TEST_F(ZipExtract, ARealBackupStreamsThroughOneSmallBuffer) {
    // Tables of several megabytes each: the extraction never holds one whole.
    MakeArchive({{QStringLiteral("Personal.DBF"), Noise(6 << 20, 1)},
                 {QStringLiteral("Personal.CDX"), Noise(3 << 20, 2)},
                 {QStringLiteral("TlRecetasMast.DBF"), Noise(100, 3)}});
    int64_t largest = 0;
    archive::ExtractOptions options;
    options.largestBuffer = &largest;
    auto written = archive::ExtractFiles(m_zip, m_target, {QStringLiteral("*")}, options);
    ASSERT_TRUE(written.ok()) << written.status().message().toStdString();
    EXPECT_EQ(written->size(), 3);
    EXPECT_GT(largest, 0);
    EXPECT_LE(largest, 1 << 20);
    for (const QString& name : *written) {
        EXPECT_EQ(ReadFileBytes(Target(name)), ReadFileBytes(QDir(m_source).filePath(name)))
            << name.toStdString();
    }
    EXPECT_EQ(QDir(m_target).entryList(QDir::Files | QDir::Hidden).size(), 3);  // no leftovers
}

// In the damaged-data and folder cases the first entry is sound and the trouble lies with the
// second. Personal.DBF must still keep its current content, so a new file may not replace an old
// one for good before the later entries have succeeded.
TEST_F(ZipExtract, AFailedExtractionLeavesTheFolderAsItWas) {
    struct Case {
        const char* name;
        std::function<void(ZipExtract&)> spoil;
    };
    const Case cases[] = {
        {"declares 2^31 bytes and holds 3000",
         [](ZipExtract& t) { DeclareSizes(t.m_zip, 0x80000000u); }},
        {"data of the last entry damaged",
         [](ZipExtract& t) {
             // The second local header; its data follow the name and the extra field.
             QByteArray bytes = ReadFileBytes(t.m_zip);
             const QByteArray sig("PK\x03\x04", 4);
             const qsizetype header = bytes.indexOf(sig, bytes.indexOf(sig) + 4);
             const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData()) + header;
             // The fixed part of the header has 30 bytes, with the name length at offset 26 and
             // the extra field length at 28. For Precios.DBF, 11 characters, and no extra field
             // this gives header + 43, the third byte of the compressed data.
             const qsizetype at = header + 30 + core::LoadLe16(p + 26) + core::LoadLe16(p + 28) + 2;
             bytes[at] = char(bytes[at] ^ 0x55);
             WriteFileBytes(t.m_zip, bytes);
         }},
        {"the last name is taken by a folder",
         [](ZipExtract& t) { QDir().mkpath(t.Target(QStringLiteral("precios.dbf"))); }},
    };
    for (const Case& c : cases) {
        QDir(m_target).removeRecursively();
        QDir().mkpath(m_target);
        // Without this, AddFiles would open the archive the previous case spoiled instead of
        // making a new one.
        QFile::remove(m_zip);
        MakeArchive({{QStringLiteral("Personal.DBF"), QByteArray(2000, 'p')},
                     {QStringLiteral("Precios.DBF"), Noise(3000, 4)}});
        WriteFileBytes(Target(QStringLiteral("Personal.DBF")), "current personal");
        // Must come before the snapshot: the third case puts a folder into the target, and that
        // folder belongs to the state to be kept.
        c.spoil(*this);
        const QStringList before = TargetState();
        archive::ExtractOptions options;
        // Two entries of 2^31 bytes declare 4096 MiB together, which a small disk could not take.
        // The large figure keeps the result independent of the machine.
        options.freeBytes = [](const QString&) { return int64_t(1) << 40; };
        auto written = archive::ExtractFiles(m_zip, m_target, {QStringLiteral("*")}, options);
        EXPECT_FALSE(written.ok()) << c.name;
        EXPECT_EQ(TargetState(), before) << c.name << ": " << written.status().message().toStdString();
    }
}

}  // namespace
