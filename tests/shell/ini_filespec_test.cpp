/*
 * Exercises the two profile classes on files in temporary folders: INIFILESPEC, which works on the
 * file it is given, and WININIFILESPEC, which finds its own under the configuration folder. The
 * tests write through the class and compare the raw bytes, then read back through it, because what
 * is stored and what is returned can differ in trailing blanks. The current folder and
 * XDG_CONFIG_HOME belong to the whole process, so a test that changes them puts the old value
 * back.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/notify/notifier.h"
#include "shell/ini_filespec.h"
#include "shell/win_ini_filespec.h"
#include "test_support.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

// Makes `dir` the current folder for the life of the object.
class CurrentFolder {
public:
    explicit CurrentFolder(const QString& dir) : m_previous(QDir::currentPath()) {
        QDir::setCurrent(dir);
    }
    // Runs on an early return from a failed assertion as well, so later tests do not inherit the
    // folder.
    ~CurrentFolder() { QDir::setCurrent(m_previous); }

private:
    QString m_previous;
};

TEST(INIFILESPEC, BareNameIsTheFileOfTheFolderCurrentAtCreation) {
    QTemporaryDir data, elsewhere;
    // The file's name is in capitals while the test asks for Marquell.ini. The entry is found all
    // the same, and FULLPATH keeps the spelling asked for.
    WriteFileBytes(data.filePath(QStringLiteral("MARQUELL.INI")),
                   "[Directorios]\r\nTablas=C:\\Tablas   \r\nReportes=\r\n");
    // Held by pointer so that the object outlives the block in which its folder is the current
    // one.
    std::unique_ptr<INIFILESPEC> ini;
    {
        CurrentFolder cd(data.path());
        ini = std::make_unique<INIFILESPEC>(QStringLiteral("Marquell.ini"));
    }
    // Moving elsewhere shows that the path was fixed at creation. Declared after the temporary
    // folders, this object is destroyed first, so the process has left the folder before it is
    // removed.
    CurrentFolder cd(elsewhere.path());
    EXPECT_EQ(ini->FULLPATH(), QDir(data.path()).filePath(QStringLiteral("Marquell.ini")));
    EXPECT_EQ(ini->FILENAME(), QStringLiteral("Marquell"));
    EXPECT_EQ(ini->EXTENSION(), QStringLiteral(".ini"));
    EXPECT_EQ(ini->PATH(), QDir(data.path()).path() + u'/');
    // The three blanks after the value in the file are dropped on reading.
    EXPECT_EQ(ini->GETSTRING(QStringLiteral("Directorios"), QStringLiteral("Tablas")),
              QStringLiteral("C:\\Tablas"));
    // Section and entry names match in any case; only the returned value is turned into capitals.
    EXPECT_EQ(ini->GETSTRINGUPPER(QStringLiteral("directorios"), QStringLiteral("tablas")),
              QStringLiteral("C:\\TABLAS"));
    // An entry with no value and, below, an entry that does not exist both read as an empty text,
    // so a caller cannot tell them apart.
    EXPECT_EQ(ini->GETSTRING(QStringLiteral("Directorios"), QStringLiteral("Reportes")), QString());
    EXPECT_EQ(ini->GETSTRING(QStringLiteral("Directorios"), QStringLiteral("Interfase")), QString());
}

TEST(INIFILESPEC, WritesReadsDeletesAndCreates) {
    QTemporaryDir dir;
    INIFILESPEC ini(dir.filePath(QStringLiteral("t.ini")));
    EXPECT_TRUE(ini.WRITEINT(QStringLiteral("N"), QStringLiteral("answer"), 42));
    EXPECT_TRUE(ini.WRITESTRING(QStringLiteral("S"), QStringLiteral("longname"), QStringLiteral("a")));
    EXPECT_TRUE(ini.WRITESTRING(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("b ")));
    EXPECT_TRUE(ini.WRITESTRING(QStringLiteral("S"), QStringLiteral("anotherlong"), QStringLiteral("c")));
    // Entries stand in the order they were written, with CRLF line ends, and the blank after "b"
    // is stored as given.
    EXPECT_EQ(ReadFileBytes(ini.FULLPATH()),
              QByteArray("[N]\r\nanswer=42\r\n[S]\r\nlongname=a\r\nk=b \r\nanotherlong=c\r\n"));
    EXPECT_EQ(ini.GETINT(QStringLiteral("N"), QStringLiteral("answer")), 42u);
    // A missing number reads as 0, the same as a stored 0.
    EXPECT_EQ(ini.GETINT(QStringLiteral("N"), QStringLiteral("missing")), 0u);

    const QList<QPair<QString, QString>> section = ini.GETSECTION(QStringLiteral("S"));
    ASSERT_EQ(section.size(), 3);
    // The file holds "k=b " but the section returns "b", trimmed as GETSTRING does.
    EXPECT_EQ(section[1], qMakePair(QStringLiteral("k"), QStringLiteral("b")));
    EXPECT_TRUE(ini.GETSECTION(QStringLiteral("Missing")).isEmpty());

    const QByteArray before = ReadFileBytes(ini.FULLPATH());
    // Deleting an entry that is not there counts as success and leaves the bytes untouched.
    EXPECT_TRUE(ini.DELETEENTRY(QStringLiteral("S"), QStringLiteral("nothing")));
    EXPECT_EQ(ReadFileBytes(ini.FULLPATH()), before);
    // Takes the heading away together with its three entries.
    EXPECT_TRUE(ini.DELETESECTION(QStringLiteral("S")));
    EXPECT_EQ(ReadFileBytes(ini.FULLPATH()), QByteArray("[N]\r\nanswer=42\r\n"));
    // On a file that already exists, CREATE empties it: the [N] section is lost.
    EXPECT_TRUE(ini.CREATE());
    EXPECT_TRUE(QFile::exists(ini.FULLPATH()));
    EXPECT_EQ(ReadFileBytes(ini.FULLPATH()), QByteArray());
}

TEST(INIFILESPEC, FailedWriteIsShownNamingTheFile) {
    // It must exist before the failing write. It is not passed to the profile and still records
    // the message.
    notify::RecordingNotifier notifier;
    QTemporaryDir dir;
    // The folders of this path do not exist and a write does not make them, so the write fails.
    INIFILESPEC ini(dir.filePath(QStringLiteral("missing/folder/Marquell.ini")));
    EXPECT_FALSE(ini.WRITESTRING(QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("c")));
    ASSERT_EQ(notifier.entries().size(), 1u);
    EXPECT_TRUE(notifier.entries()[0].text.contains(QStringLiteral("Marquell.ini")));
    EXPECT_EQ(notifier.entries()[0].icon, notify::Icon::kError);
}

TEST(WININIFILESPEC, IsAProfileInTheProgramsConfigurationFolder) {
    QTemporaryDir config;
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    // Set before the object is made, because its path is built from this variable.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    {
        WININIFILESPEC win;
        EXPECT_EQ(win.FULLPATH(),
                  QDir(config.path()).filePath(QStringLiteral("Talvenora SA/WIN.INI")));
        // Reading before the file exists gives an empty text and no error.
        EXPECT_EQ(win.GETSTRING(QStringLiteral("windows"), QStringLiteral("device")), QString());
        // The first write creates the folder and the file.
        EXPECT_TRUE(win.WRITESTRING(QStringLiteral("windows"), QStringLiteral("device"),
                                    QStringLiteral("Oficina,winspool,IPP")));
        EXPECT_TRUE(win.WRITESTRING(QStringLiteral("devices"), QStringLiteral("Oficina"),
                                    QStringLiteral("winspool,IPP")));
        EXPECT_TRUE(win.WRITESTRING(QStringLiteral("devices"), QStringLiteral("PDF"),
                                    QStringLiteral("winspool,FILE")));
        // The commas are part of the value, which comes back whole.
        EXPECT_EQ(win.GETSTRING(QStringLiteral("Windows"), QStringLiteral("Device")),
                  QStringLiteral("Oficina,winspool,IPP"));
        const auto devices = win.GETSECTION(QStringLiteral("devices"));
        // Guards the index below; two entries are expected, in the order they were written.
        ASSERT_EQ(devices.size(), 2);
        EXPECT_EQ(devices[1], qMakePair(QStringLiteral("PDF"), QStringLiteral("winspool,FILE")));
        // CREATE never empties the system profile.
        const QByteArray before = ReadFileBytes(win.FULLPATH());
        // Reports success like the CREATE of INIFILESPEC, but leaves the contents as they are.
        EXPECT_TRUE(win.CREATE());
        EXPECT_EQ(ReadFileBytes(win.FULLPATH()), before);
        // Without this, two empty reads would also pass as unchanged.
        EXPECT_FALSE(before.isEmpty());
    }
    // qgetenv gives an empty result for an unset variable too, so an empty one is restored by
    // unsetting it.
    if (previous.isEmpty()) {
        qunsetenv("XDG_CONFIG_HOME");
    } else {
        qputenv("XDG_CONFIG_HOME", previous);
    }
}

}  // namespace
