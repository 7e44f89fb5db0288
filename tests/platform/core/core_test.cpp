/*
 * Checks the low-level helpers for text and files: Windows-1252 conversion, trimming of trailing
 * blanks, file lookup without regard to case, byte-range and whole-file locks, and a file that
 * fails on purpose. The tests share no state. Those that need a disk make their own temporary
 * folder, and the failing file writes into memory.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/core/codepage.h"
#include "platform/core/file.h"
#include "platform/core/file_resolver.h"
#include "platform/core/trailing_blanks.h"
#include "test_support.h"

namespace {

// Windows-1252 leaves 0x81, 0x8D, 0x8F, 0x90 and 0x9D without a character. They must survive the
// round trip too, or text read and written back would change bytes nobody edited.
TEST(CoreCodepage, RoundTripsEveryByte) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(char(b));
    EXPECT_EQ(core::ToCp1252(core::FromCp1252(all)), all);
}

TEST(CoreCodepage, MapsSpanishLettersAndEuro) {
    // The literal is split after \xD1 because a hex escape takes in all the hex digits that
    // follow, and the "a" of "and" is one.
    EXPECT_EQ(core::ToCp1252(u"Ñandú €"), QByteArray("\xD1" "and\xFA \x80"));
    EXPECT_EQ(core::FromCp1252(QByteArray("porci\xF3n")), QStringLiteral(u"porción"));
    // A character outside the code page becomes a question mark, so the conversion to bytes can
    // lose text.
    EXPECT_EQ(core::ToCp1252(u"\u4E2D"), QByteArray("?"));
}

// Blanks only by default (the runtime's RTrim, padded fields); white space on request (typed
// names). Leading and inner characters always stay.
TEST(CoreTrailingBlanks, TakesOffOnlyThePaddingAsked) {
    using core::Padding;
    struct Case {
        const char16_t* text;
        Padding padding;
        const char16_t* expected;
    };
    // Trimming stops at the first character that does not count as padding. With kBlanks the line
    // feed at the end of "Arroz \t\r\n" therefore protects the blank before the tab. The no-break
    // space U+00A0 counts as white space but not as a blank.
    const Case cases[] = {
        {u"", Padding::kBlanks, u""},
        {u"   ", Padding::kBlanks, u""},
        {u"  Arroz  blanco   ", Padding::kBlanks, u"  Arroz  blanco"},
        {u"Arroz \t\r\n", Padding::kBlanks, u"Arroz \t\r\n"},
        {u"Arroz\u00A0 ", Padding::kBlanks, u"Arroz\u00A0"},
        {u"Arroz \t\r\n", Padding::kWhiteSpace, u"Arroz"},
        {u"Arroz\u00A0 ", Padding::kWhiteSpace, u"Arroz"},
        {u" \tArroz", Padding::kWhiteSpace, u" \tArroz"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::WithoutTrailingBlanks(QString::fromUtf16(c.text), c.padding),
                  QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(CoreFileResolver, FindsFilesWithoutRegardToCase) {
    QTemporaryDir dir;
    testing_support::WriteFileBytes(dir.filePath(QStringLiteral("TlSAMSemana.dbf")), "x");
    QDir().mkdir(dir.filePath(QStringLiteral("Respaldo")));
    testing_support::WriteFileBytes(dir.filePath(QStringLiteral("Respaldo/Uno.ZIP")), "x");

    EXPECT_EQ(core::ResolveInFolder(dir.path(), QStringLiteral("TLSAMSEMANA.DBF")),
              dir.filePath(QStringLiteral("TlSAMSemana.dbf")));
    // Here the folder part is spelled differently as well, so each part of the path has to be
    // looked up, not just the last.
    EXPECT_EQ(core::ResolvePath(dir.filePath(QStringLiteral("RESPALDO/uno.zip"))),
              dir.filePath(QStringLiteral("Respaldo/Uno.ZIP")));
    // A name that does not exist keeps the caller's spelling, so it can be created.
    EXPECT_EQ(core::ResolveInFolder(dir.path(), QStringLiteral("Nuevo.DBF")),
              dir.filePath(QStringLiteral("Nuevo.DBF")));
    EXPECT_FALSE(core::PathExists(dir.filePath(QStringLiteral("nuevo.dbf"))));
}

// Open file description locks belong to one opening of a file, so two openings conflict even
// within one process. Ordinary POSIX record locks belong to the process, and b would be granted
// the lock at once.
TEST(CoreFile, OfdLocksConflictBetweenTwoOpensOfOneFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.dbf"));
    auto a = core::OpenPosixFile(path, core::OpenMode::kCreate);
    ASSERT_TRUE(a.ok());
    auto b = core::OpenPosixFile(path, core::OpenMode::kReadWrite);
    ASSERT_TRUE(b.ok());
    ASSERT_TRUE((*a)->LockRange(100, 1, core::LockKind::kExclusive).ok());
    EXPECT_TRUE((*b)->LockRange(100, 1, core::LockKind::kExclusive).IsLocked());
    EXPECT_TRUE((*b)->LockRange(101, 1, core::LockKind::kExclusive).ok());
    ASSERT_TRUE((*a)->UnlockRange(100, 1).ok());
    EXPECT_TRUE((*b)->LockRange(100, 1, core::LockKind::kExclusive).ok());

    // At this point b still holds bytes 100 and 101 exclusively, yet the shared lock is expected
    // to succeed. Whole-file locks must therefore not clash with range locks.
    ASSERT_TRUE((*a)->LockWhole(core::LockKind::kShared).ok());
    EXPECT_TRUE((*b)->LockWhole(core::LockKind::kExclusive).IsLocked());
}

// The second write is the one to fail, after half of its four bytes: "ef" arrives and "gh" does
// not. The test keeps a share of the buffer, so it can look at the content behind the file object.
TEST(CoreFile, FaultyFileFailsTheChosenWriteHalfway) {
    auto bytes = std::make_shared<QByteArray>();
    auto f = core::NewFaultyFile(core::NewMemFile(QStringLiteral("m"), bytes), 2, true);
    ASSERT_TRUE(f->WriteAt(0, QByteArray("abcd")).ok());
    const core::Status s = f->WriteAt(4, QByteArray("efgh"));
    EXPECT_TRUE(s.IsIoError());
    EXPECT_EQ(*bytes, QByteArray("abcdef"));
}

}  // namespace
