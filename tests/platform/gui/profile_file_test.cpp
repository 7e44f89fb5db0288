/*
 * Exercises reading and editing of INI files through gui::ProfileFile, against real files in
 * temporary folders. The write cases run from a table: put the starting bytes on disk, apply one
 * operation, compare the whole file byte for byte. The read cases write one file and query it for
 * strings, keys and numbers. The remaining tests cover a missing file, a file name that differs in
 * case, and failures, which come back as a core::Status and must leave the disk as it was.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/gui/profile_file.h"
#include "test_support.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

// Each case starts from `before` (null: no file), runs `op` and expects the file to hold
// exactly `after` (other lines, their order and their line ends kept).
struct WriteCase {
    const char* name;
    // Null and "" differ: null leaves the path without a file, while "" puts an empty file there.
    // The text ends at its first zero byte, so a case cannot contain one.
    const char* before;
    std::function<core::Status(gui::ProfileFile&)> op;
    QByteArray after;
};

TEST(ProfileFileWrite, KeepsEveryOtherLineByteForByte) {
    // Holds a comment, two sections and a blank line between them, so an edit that disturbs its
    // surroundings shows up in the comparison.
    const char* kSettings =
        "; folders\r\n[Directorios]\r\nTablas=old\r\nReportes=r\r\n\r\n[Other]\r\nA=1\r\n";
    // Deleting a section takes its header, its keys and the blank line up to the next header. A
    // comment above the header stays, and so does the blank line that ends the section before it,
    // as the case for the last section shows.
    const WriteCase cases[] = {
        {"creates file, section and key", nullptr,
         [](gui::ProfileFile& p) {
             // With no file to take a style from, the new lines end in CR LF.
             return p.WriteString(QStringLiteral("Directorios"), QStringLiteral("Tablas"),
                                  QStringLiteral("C:\\Rep"));
         },
         "[Directorios]\r\nTablas=C:\\Rep\r\n"},
        {"replaces a value in place, keeping the file's spelling", kSettings,
         [](gui::ProfileFile& p) {
             // Section and key are found without regard to case, and just the value is rewritten:
             // "Tablas=old" becomes "Tablas=new", not "tablas=new".
             return p.WriteString(QStringLiteral("DIRECTORIOS"), QStringLiteral("tablas"),
                                  QStringLiteral("new"));
         },
         "; folders\r\n[Directorios]\r\nTablas=new\r\nReportes=r\r\n\r\n[Other]\r\nA=1\r\n"},
        {"adds a key after the section's last line, before the blank line", kSettings,
         [](gui::ProfileFile& p) {
             // The blank line stays between the sections; a key put after it would look as if it
             // belonged to [Other].
             return p.WriteString(QStringLiteral("Directorios"), QStringLiteral("Interfase"),
                                  QStringLiteral("i"));
         },
         "; folders\r\n[Directorios]\r\nTablas=old\r\nReportes=r\r\nInterfase=i\r\n\r\n"
         "[Other]\r\nA=1\r\n"},
        {"adds a missing section at the end", "[A]\r\nx=1",
         [](gui::ProfileFile& p) {
             // The last line has no line end, so it must get one first, or the new header would be
             // glued on as "x=1[B]".
             return p.WriteString(QStringLiteral("B"), QStringLiteral("y"), QStringLiteral("2"));
         },
         "[A]\r\nx=1\r\n[B]\r\ny=2\r\n"},
        {"adds a key to a last line without line end", "[A]\r\nx=1",
         [](gui::ProfileFile& p) {
             // The line end goes between the two lines and not after the new one, so the file
             // still ends without one.
             return p.WriteString(QStringLiteral("a"), QStringLiteral("y"), QStringLiteral("2"));
         },
         "[A]\r\nx=1\r\ny=2"},
        {"keeps LF line ends", "[A]\nx=1\n",
         [](gui::ProfileFile& p) {
             // The new line copies the line end already used in the file, here a bare LF.
             return p.WriteString(QStringLiteral("A"), QStringLiteral("y"), QStringLiteral("2"));
         },
         "[A]\nx=1\ny=2\n"},
        {"writes Windows-1252", "",
         [](gui::ProfileFile& p) {
             // Accented letters are stored as one byte each, such as F1 for ñ, where UTF-8 would
             // take two.
             return p.WriteString(QStringLiteral("Menús"), QStringLiteral("Año"),
                                  QStringLiteral("Información"));
         },
         QByteArray("[Men\xfas]\r\nA\xf1o=Informaci\xf3n\r\n")},
        {"deleting a missing key leaves the file", kSettings,
         [](gui::ProfileFile& p) {
             // A key that is not there counts as success, so a caller need not look for it first.
             return p.DeleteKey(QStringLiteral("Directorios"), QStringLiteral("Nada"));
         },
         kSettings},
        {"deletes a key's line", kSettings,
         [](gui::ProfileFile& p) {
             return p.DeleteKey(QStringLiteral("directorios"), QStringLiteral("TABLAS"));
         },
         "; folders\r\n[Directorios]\r\nReportes=r\r\n\r\n[Other]\r\nA=1\r\n"},
        {"deletes a section up to the next one", kSettings,
         [](gui::ProfileFile& p) { return p.DeleteSection(QStringLiteral("Directorios")); },
         "; folders\r\n[Other]\r\nA=1\r\n"},
        {"deletes the last section", kSettings,
         [](gui::ProfileFile& p) { return p.DeleteSection(QStringLiteral("other")); },
         "; folders\r\n[Directorios]\r\nTablas=old\r\nReportes=r\r\n\r\n"},
        {"keeps bytes that are not INI text", "\x01\xff junk\r\n[A]\r\n=\x02\r\nx=1\r\n",
         [](gui::ProfileFile& p) {
             // Neither the junk line nor the line with an empty key parses as an entry, yet both
             // must come through the rewrite unchanged.
             return p.WriteString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("2"));
         },
         "\x01\xff junk\r\n[A]\r\n=\x02\r\nx=2\r\n"},
        {"create empties the file", kSettings,
         [](gui::ProfileFile& p) { return p.Create(); }, ""},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, removed at the end of the pass, so no case sees a file left
        // by another.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Marquell.ini"));
        if (c.before) WriteFileBytes(path, QByteArray(c.before));
        gui::ProfileFile profile(path);
        core::Status s = c.op(profile);
        // A failed status ends the whole test here, so the cases after it do not run.
        ASSERT_TRUE(s.ok()) << s.message().toStdString();
        EXPECT_EQ(ReadFileBytes(path), c.after);
    }
}

TEST(ProfileFileRead, ValuesKeysAndNumbers) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.ini"));
    // The text mixes spaces around the equals sign, blank and empty values, quotes, a commented
    // entry and a key given twice in different case.
    WriteFileBytes(path,
                   "[directorios]\r\nTABLAS = C:\\Tablas \r\nBlanks=   \r\nEmpty=\r\n"
                   "Quoted=\"  a b \"\r\n; Commented=1\r\nTablas=second\r\n"
                   "[S]\r\nlongname=1\r\nk=2\r\nanotherlong=3\r\n"
                   "[N]\r\nanswer=42\r\nminus=-1\r\nmixed=12abc\r\nword=abc\r\n");
    gui::ProfileFile p(path);
    const QString d = QStringLiteral("Directorios");
    // The first of the two entries wins over "second", and the spaces around the value are
    // dropped.
    EXPECT_EQ(p.GetString(d, QStringLiteral("Tablas")), QStringLiteral("C:\\Tablas"));
    // A value of blanks is present but empty, so the default "x" is not used.
    EXPECT_EQ(p.GetString(d, QStringLiteral("Blanks"), QStringLiteral("x")), QString());
    // Find separates a key with an empty value from a key that is absent, which GetString without
    // a default cannot do.
    EXPECT_EQ(p.Find(d, QStringLiteral("Empty")), std::optional<QString>(QString()));
    EXPECT_EQ(p.Find(d, QStringLiteral("Missing")), std::nullopt);
    EXPECT_EQ(p.GetString(d, QStringLiteral("Missing"), QStringLiteral("dflt")),
              QStringLiteral("dflt"));
    // Quotes protect the spaces inside them and are themselves removed.
    EXPECT_EQ(p.GetString(d, QStringLiteral("Quoted")), QStringLiteral("  a b "));
    EXPECT_EQ(p.Find(d, QStringLiteral("; Commented")), std::nullopt);
    EXPECT_EQ(p.Find(QStringLiteral("Nowhere"), QStringLiteral("Tablas")), std::nullopt);

    // Keys come in file order, neither sorted nor grouped by length.
    EXPECT_EQ(p.Keys(QStringLiteral("s")),
              (QStringList{QStringLiteral("longname"), QStringLiteral("k"),
                           QStringLiteral("anotherlong")}));
    EXPECT_EQ(p.Keys(d).count(QStringLiteral("TABLAS")), 1);  // the first spelling, once
    EXPECT_TRUE(p.Keys(QStringLiteral("Nowhere")).isEmpty());
    EXPECT_TRUE(p.HasSection(QStringLiteral("N")));

    const QString n = QStringLiteral("N");
    EXPECT_EQ(p.GetInt(n, QStringLiteral("answer"), 7), 42u);
    // The result is unsigned, so -1 wraps to 2^32 - 1.
    EXPECT_EQ(p.GetInt(n, QStringLiteral("minus"), 7), 4294967295u);
    // Reading stops at the first character that is not a digit, so "12abc" gives 12 and "word=abc"
    // gives 0. The default 7 is for a missing key, not for a value that is no number.
    EXPECT_EQ(p.GetInt(n, QStringLiteral("mixed"), 7), 12u);
    EXPECT_EQ(p.GetInt(n, QStringLiteral("word"), 7), 0u);
    EXPECT_EQ(p.GetInt(n, QStringLiteral("missing"), 7), 7u);
}

TEST(ProfileFileRead, MissingFileReadsAsEmpty) {
    QTemporaryDir dir;
    gui::ProfileFile p(dir.filePath(QStringLiteral("none.ini")));
    EXPECT_EQ(p.GetString(QStringLiteral("A"), QStringLiteral("b")), QString());
    EXPECT_TRUE(p.Keys(QStringLiteral("A")).isEmpty());
    // Deleting from a file that does not exist succeeds and must not create it.
    EXPECT_TRUE(p.DeleteKey(QStringLiteral("A"), QStringLiteral("b")).ok());
    EXPECT_FALSE(QFile::exists(p.path()));
}

TEST(ProfileFileName, IsFoundWithoutRegardToCase) {
    QTemporaryDir dir;
    WriteFileBytes(dir.filePath(QStringLiteral("Marquell.INI")), "[Directorios]\r\nTablas=x\r\n");
    gui::ProfileFile p(dir.filePath(QStringLiteral("Marquell.ini")));
    EXPECT_EQ(p.GetString(QStringLiteral("Directorios"), QStringLiteral("Tablas")),
              QStringLiteral("x"));
    ASSERT_TRUE(p.WriteString(QStringLiteral("Directorios"), QStringLiteral("Tablas"),
                              QStringLiteral("y"))
                    .ok());
    // The write goes to the file found under its existing spelling. On a file system that tells
    // case apart, a second file would otherwise appear here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Marquell.INI")});
    EXPECT_EQ(ReadFileBytes(dir.filePath(QStringLiteral("Marquell.INI"))),
              QByteArray("[Directorios]\r\nTablas=y\r\n"));
}

TEST(ProfileFileErrors, FailuresAreReportedAndLoseNothing) {
    QTemporaryDir dir;
    // A missing folder.
    gui::ProfileFile lost(dir.filePath(QStringLiteral("no/such/folder/x.ini")));
    // The folder is not created on the way. The message has to name the file, so a user can tell
    // which one failed.
    core::Status s = lost.WriteString(QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("c"));
    EXPECT_TRUE(s.IsIoError());
    EXPECT_TRUE(s.message().contains(QStringLiteral("x.ini")));

    // A path that exists but is not a readable file is never replaced.
    QDir(dir.path()).mkdir(QStringLiteral("folder.ini"));
    gui::ProfileFile folder(dir.filePath(QStringLiteral("folder.ini")));
    EXPECT_FALSE(folder.WriteString(QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("c")).ok());
    EXPECT_TRUE(QFileInfo(folder.path()).isDir());

    // Entries that would break the file's lines are refused; the file stays as it was.
    const QString path = dir.filePath(QStringLiteral("ok.ini"));
    WriteFileBytes(path, "[A]\r\nb=1\r\n");
    gui::ProfileFile p(path);
    // Each row would change the structure when read back: a line break in the value starts a
    // section, "b=c" splits at the wrong place, "A]" closes the header early, an empty key names
    // nothing, and "A\n" breaks the header line.
    struct Bad {
        const char* section;
        const char* key;
        const char* value;
    } bad[] = {{"A", "b", "1\r\n[B]"}, {"A", "b=c", "1"}, {"A]", "b", "1"}, {"A", "", "1"},
               {"A\n", "b", "1"}};
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.value);
        EXPECT_TRUE(p.WriteString(QString::fromLatin1(b.section), QString::fromLatin1(b.key),
                                  QString::fromLatin1(b.value))
                        .IsInvalidArgument());
    }
    // Compared once after all the refused writes, so a partial write by one of them would show.
    EXPECT_EQ(ReadFileBytes(path), QByteArray("[A]\r\nb=1\r\n"));
}

}  // namespace
