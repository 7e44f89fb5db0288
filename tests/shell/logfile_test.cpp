/*
 * Exercises LOGFILE from its naming rules up to the dump of a ProgramError. The naming tests call
 * static functions on plain strings, while the LogFile fixture gives each test a folder of its
 * own, where real logs are written and then read back as raw bytes, so line ends and encoding
 * count. Several tests put a LOGFILE in an inner block so that it is gone before the next step
 * looks at the file. The environment variable, the clock and the retry pause are shared by the
 * whole process, so a test that replaces one puts it back.
 */
#include <memory>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "data/program_error.h"
#include "platform/core/file.h"
#include "platform/xbase/runtime_settings.h"
#include "shell/logfile.h"
#include "test_support.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

// Sets an environment variable for the length of a test.
class ScopedEnv {
public:
    // The old state is read in the initialisers, before the body overwrites the variable. Presence
    // is kept apart from the value because qgetenv returns an empty array both for an unset
    // variable and for an empty one.
    ScopedEnv(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        qputenv(name, value);
    }
    // A variable that was unset must be removed again, not left empty, since
    // qEnvironmentVariableIsSet tells the two apart.
    ~ScopedEnv() {
        if (m_had) {
            qputenv(m_name, m_old);
        } else {
            qunsetenv(m_name);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// Counts the pauses between attempts on a locked log instead of waiting.
class CountedPauses {
public:
    // The installed function captures this object, so the object must stay alive and in place
    // until its destructor puts the previous pause back.
    CountedPauses() {
        m_previous = LOGFILE::SetRetryPause([this](int ms) {
            ++count;
            EXPECT_EQ(ms, 1);
        });
    }
    ~CountedPauses() { LOGFILE::SetRetryPause(m_previous); }
    int count = 0;

private:
    LOGFILE::Pause m_previous;
};

// Only what follows the last dot of the file name is replaced: "x.y.z" becomes "x.y.log", and a
// trailing dot simply gains "log". A dot in a folder, as in "/opt/tv.d/talvenora", does not count
// as an extension, so ".log" is added at the end.
TEST(LogFileNames, ReplaceTheFileNamesExtension) {
    struct Case {
        const char* base;
        const char* log;
    } cases[] = {
        {"/opt/tv/talvenora", "/opt/tv/talvenora.log"},
        {"/opt/tv/talvenora.exe", "/opt/tv/talvenora.log"},
        {"/opt/tv/x.y.z", "/opt/tv/x.y.log"},
        {"/opt/tv.d/talvenora", "/opt/tv.d/talvenora.log"},
        {"/opt/tv.d/trace.", "/opt/tv.d/trace.log"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LOGFILE::LogFileName(QString::fromUtf8(c.base), false), QString::fromUtf8(c.log))
            << c.base;
    }
}

// An invalid variant, an empty string and a number all fall back to the executable's path. A bare
// name is put in the given folder, but a name that has a slash is kept as it stands: "logs/traza"
// stays relative and is not joined to "/opt/tv/".
TEST(LogFileNames, BaseNameComesFromAUsableNameElseTheExecutable) {
    const QString exe = QStringLiteral("/opt/tv/talvenora");
    const QString folder = QStringLiteral("/opt/tv/");
    struct Case {
        const char* name;
        QVariant given;
        QString base;
    } cases[] = {
        {"no name", QVariant(), exe},
        {"empty name", QVariant(QString()), exe},
        {"not a string", QVariant(7), exe},
        {"bare name", QVariant(QStringLiteral("traza.txt")), QStringLiteral("/opt/tv/traza.txt")},
        {"name with a folder", QVariant(QStringLiteral("/var/tmp/traza")),
         QStringLiteral("/var/tmp/traza")},
        {"relative folder", QVariant(QStringLiteral("logs/traza")), QStringLiteral("logs/traza")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LOGFILE::BaseName(c.given, exe, folder), c.base) << c.name;
    }
}

// With true as second argument the folder of the base name is dropped and only "talvenora" is
// kept. The folder then comes from the variable if it exists on disk, else from the running
// application.
TEST(LogFileNames, ServerFolderComesFromTheEnvironmentWhenItExists) {
    QTemporaryDir dir;
    const QString base = QStringLiteral("/opt/tv.d/talvenora.exe");
    {
        // The value ends in a slash on purpose: the result must still have a single slash before
        // the file name.
        ScopedEnv env("TALVENORA_LOGDIR", QFile::encodeName(dir.path() + QStringLiteral("/")));
        EXPECT_EQ(LOGFILE::LogFileName(base, true), dir.path() + QStringLiteral("/talvenora.log"));
    }
    {
        ScopedEnv env("TALVENORA_LOGDIR", QFile::encodeName(dir.path() + QStringLiteral("/none")));
        EXPECT_EQ(LOGFILE::LogFileName(base, true),
                  QCoreApplication::applicationDirPath() + QStringLiteral("/talvenora.log"));
        // Working out the name must not create the folder that was asked for.
        EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/none")));
    }
}

// A new fixture object is built for each test, and QTemporaryDir deletes its folder when
// destroyed, so tests can all use the name "traza" without meeting each other's logs.
class LogFile : public ::testing::Test {
protected:
    QString Path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }
    QTemporaryDir m_dir;
};

TEST_F(LogFile, WithoutArgumentsLogsBesideTheExecutable) {
    const QString exe = QCoreApplication::applicationFilePath();
    const QString expected = LOGFILE::LogFileName(exe, false);
    // This log lies beside the test executable, outside the temporary folder, so a file that was
    // already there must survive; only one made here is removed at the end.
    const bool existed = QFileInfo::exists(expected);
    {
        LOGFILE log;
        EXPECT_EQ(log.SERVERPATH(), QCoreApplication::applicationDirPath() + QStringLiteral("/"));
        EXPECT_EQ(log.FNAME(), expected);
        EXPECT_EQ(log.LOGPATH(), QCoreApplication::applicationDirPath());
        EXPECT_TRUE(log.LOG2FILE());
        EXPECT_TRUE(log.APPEND());
    }
    if (!existed) QFile::remove(expected);
}

// The log is created empty as soon as the object is built, and each message adds its text plus CR
// LF. A null string is a valid message for a file and leaves a blank line.
TEST_F(LogFile, AppendsEachLineWithCrLfInWindows1252) {
    {
        LOGFILE log(Path("traza.txt"));
        EXPECT_EQ(log.FNAME(), Path("traza.log"));
        EXPECT_TRUE(log.LOG2FILE());
        EXPECT_EQ(ReadFileBytes(Path("traza.log")), QByteArray());
        EXPECT_TRUE(log.DEBUGMSG(QStringLiteral("uno")));
        EXPECT_TRUE(log.DEBUGMSG(QStringLiteral("año")));
        EXPECT_TRUE(log.DEBUGMSG(QString()));
    }
    LOGFILE again(Path("traza.txt"));  // append is the default: the log goes on
    EXPECT_TRUE(again.DEBUGMSG(QStringLiteral("dos")));
    // The ñ must come out as the single byte F1, not as two UTF-8 bytes. The escape ends there
    // because the following "o" is not a hexadecimal digit.
    EXPECT_EQ(ReadFileBytes(Path("traza.log")), QByteArray("uno\r\na\xf1o\r\n\r\ndos\r\n"));
    EXPECT_TRUE(again.BACKUPNAME().isEmpty());
}

// A false third argument starts a new log: the present one becomes "traza.bak" and an empty
// "traza.log" takes its place. Only one generation is kept, so "muy viejo" gives way to "primero",
// and the second start replaces that with "segundo".
TEST_F(LogFile, StartingAfreshBacksTheOldLogUpAndReplacesAnOlderBackup) {
    WriteFileBytes(Path("traza.log"), "primero\r\n");
    WriteFileBytes(Path("traza.bak"), "muy viejo\r\n");
    {
        LOGFILE log(Path("traza"), false, false);
        EXPECT_FALSE(log.APPEND());
        EXPECT_EQ(log.BACKUPNAME(), Path("traza.bak"));
        EXPECT_EQ(ReadFileBytes(Path("traza.bak")), QByteArray("primero\r\n"));
        EXPECT_EQ(ReadFileBytes(Path("traza.log")), QByteArray());
        EXPECT_TRUE(log.DEBUGMSG(QStringLiteral("segundo")));
    }
    // An invalid variant as second argument leads to the same result as the false used above.
    LOGFILE next(Path("traza"), QVariant(), false);
    EXPECT_EQ(ReadFileBytes(Path("traza.bak")), QByteArray("segundo\r\n"));
    EXPECT_EQ(ReadFileBytes(Path("traza.log")), QByteArray());
}

TEST_F(LogFile, StartingAfreshWithoutALogMakesNoBackup) {
    LOGFILE log(Path("nuevo.txt"), false, false);
    EXPECT_TRUE(log.LOG2FILE());
    EXPECT_TRUE(log.BACKUPNAME().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Path("nuevo.bak")));
}

// A folder named "traza.bak" keeps the backup from being made. The start must then not empty the
// log, since that would lose its only copy; new lines go on after the old ones.
TEST_F(LogFile, KeepsTheOldLogWhenTheBackupCannotBeMade) {
    WriteFileBytes(Path("traza.log"), "primero\r\n");
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("traza.bak")));  // in the backup's way
    LOGFILE log(Path("traza"), false, false);
    EXPECT_TRUE(log.DEBUGMSG(QStringLiteral("segundo")));
    EXPECT_EQ(ReadFileBytes(Path("traza.log")), QByteArray("primero\r\nsegundo\r\n"));
}

// A log name that is a symbolic link is not opened, so the file it points to keeps its content,
// and missing folders in the path are not made. In both cases the object is still usable and
// LOG2FILE tells that no file is in use.
TEST_F(LogFile, NeitherFollowsALinkNorCreatesAFolder) {
    WriteFileBytes(Path("elsewhere.txt"), "intacto");
    ASSERT_TRUE(QFile::link(Path("elsewhere.txt"), Path("traza.log")));
    {
        LOGFILE log(Path("traza"));
        EXPECT_FALSE(log.LOG2FILE());
        // Without the file the line goes to the debug output.
        EXPECT_TRUE(log.DEBUGMSG(QStringLiteral("a la salida")));
        // Unlike in a file, where it makes a blank line, an empty message is refused on the debug
        // output.
        EXPECT_FALSE(log.DEBUGMSG(QString()));
        // The dump must respect the refused link too; the check of "elsewhere.txt" below covers
        // these lines as well.
        log.DUMPERROR(ProgramError(QStringLiteral("fallo")));
    }
    EXPECT_EQ(ReadFileBytes(Path("elsewhere.txt")), QByteArray("intacto"));

    LOGFILE missing(Path("no/such/folder/traza"));
    EXPECT_FALSE(missing.LOG2FILE());
    EXPECT_FALSE(QFileInfo::exists(Path("no")));
}

TEST_F(LogFile, ALogHeldByAnotherWriterIsTriedTenTimesThenTheLineIsLost) {
    LOGFILE log(Path("traza"));
    ASSERT_TRUE(log.LOG2FILE());
    // A second handle on the same log takes an exclusive lock on the whole file, which keeps
    // LOGFILE out although both live in one process.
    auto holder = core::OpenPosixFile(Path("traza.log"), core::OpenMode::kReadWrite);
    ASSERT_TRUE(holder.ok());
    ASSERT_TRUE((*holder)->LockWhole(core::LockKind::kExclusive).ok());

    CountedPauses pauses;
    EXPECT_FALSE(log.DEBUGMSG(QStringLiteral("perdida")));
    // Pauses fall between attempts and none follows the last, so ten attempts make nine pauses.
    // The count is checked before the next LOGFILE is built, as its start may pause too.
    EXPECT_EQ(pauses.count, LOGFILE::kOpenAttempts - 1);

    // A start that meets the held log still writes to it later.
    LOGFILE second(Path("traza"));
    EXPECT_TRUE(second.LOG2FILE());

    ASSERT_TRUE((*holder)->UnlockWhole().ok());
    EXPECT_TRUE(log.DEBUGMSG(QStringLiteral("escrita")));
    // The message refused during the lock is not kept for later: only the line sent after the
    // unlock is in the file.
    EXPECT_EQ(ReadFileBytes(Path("traza.log")), QByteArray("escrita\r\n"));
}

// Each accessor returns the value held after the call. An argument of another type is ignored
// rather than converted, so the number 12 leaves the file name alone, and neither the text "no"
// nor the number 0 turns a flag off.
TEST_F(LogFile, PropertiesTakeOnlyValuesOfTheirType) {
    LOGFILE log(Path("traza"));
    EXPECT_EQ(log.FNAME(QVariant(12)), Path("traza.log"));
    EXPECT_EQ(log.FNAME(QVariant(QStringLiteral("/tmp/otro.log"))),
              QStringLiteral("/tmp/otro.log"));
    EXPECT_EQ(log.LOGPATH(), QStringLiteral("/tmp"));
    EXPECT_EQ(log.FNAME(QVariant(QStringLiteral("sin_carpeta"))), QStringLiteral("sin_carpeta"));
    // LOGPATH follows FNAME and is what comes before the last slash; a name without a slash is
    // returned whole.
    EXPECT_EQ(log.LOGPATH(), QStringLiteral("sin_carpeta"));
    EXPECT_EQ(log.BACKUPNAME(QVariant(true)), QString());
    EXPECT_EQ(log.BACKUPNAME(QVariant(QStringLiteral("x.bak"))), QStringLiteral("x.bak"));
    EXPECT_TRUE(log.APPEND(QVariant(QStringLiteral("no"))));
    EXPECT_FALSE(log.APPEND(QVariant(false)));
    EXPECT_TRUE(log.LOG2FILE(QVariant(0)));
    EXPECT_FALSE(log.LOG2FILE(QVariant(false)));
}

// The CR LF that closes the last line leaves an empty piece after the split, which is dropped so
// that the list has one entry per logged line. Blank lines in the middle stay, and an empty log
// gives an empty list.
QStringList Lines(const QByteArray& bytes) {
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

const QString kHeader =
    QStringLiteral("***********************ERROR********************************");

// Compares the whole dump, so the order, the labels padded to 16 characters and the texts are all
// fixed here. The constructor's three arguments reappear as Description, Operation and FileName.
// CanDefault and CanSubstitute are never set and print as FALSE, and the unset SubstituteType
// prints nothing after its colon.
TEST_F(LogFile, DumpsAnErrorWithItsLabelsInOrder) {
    // The time is fixed because the dump prints it, as month/day/two-digit year.
    xbase::SetClock([] { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)); });
    ProgramError error(QStringLiteral("Campo inexistente"), QStringLiteral("FieldPut"),
                       QStringLiteral("Notas.dbf"));
    error.SetSubSystem(QStringLiteral("DBFCDX"))
        .SetSubCode(1003)
        .SetGenCode(ProgramError::kNotFound)
        .SetStack(QStringLiteral("MEMOWIN:SAVEMEMO (12)\r\nAPP:START (40)\r\nSTART (3)\r\n"))
        .SetOsCode(2)
        .SetArgType(QMetaType::QString)
        .SetFuncPtr(4096)
        .SetArgNum(1)
        .SetFuncSym(QStringLiteral("FIELDPUT"))
        .SetSeverity(2)
        .SetCanRetry(true)
        .SetTries(3)
        .SetFileHandle(7)
        .SetSubCodeText(QStringLiteral("no field"))
        .SetArg(QVariant(99))
        .SetArgTypeReq(QMetaType::Int)
        .SetMaxSize(10)
        .SetCallFuncSym(QStringLiteral("SAVEMEMO"));
    {
        LOGFILE log(Path("traza"));
        log.DUMPERROR(error);
    }
    // An empty function gives the clock back before the comparison, so later tests do not see the
    // fixed time.
    xbase::SetClock({});
    const QStringList expected = {
        kHeader,
        QStringLiteral("Qt %1").arg(QLatin1String(qVersion())),
        QStringLiteral("03/04/26 05:06:07"),
        QStringLiteral(" "),
        QStringLiteral("Error Object created:"),
        QStringLiteral("--------------------"),
        QStringLiteral("SubSystem       :DBFCDX"),
        QStringLiteral("SubCode         :1003"),
        QStringLiteral("GenCode         :Not found"),
        QStringLiteral("Stack           :'MEMOWIN:SAVEMEMO (12)'"),
        QStringLiteral("                :'APP:START (40)'"),
        QStringLiteral("                :'START (3)'"),
        QStringLiteral("OsCode          :2"),
        QStringLiteral("ArgType         :QString"),
        QStringLiteral("FuncPtr         :4096"),
        QStringLiteral("ArgNum          :1"),
        QStringLiteral("FuncSym         :FIELDPUT"),
        QStringLiteral("Severity        :2"),
        QStringLiteral("CanDefault      :FALSE"),
        QStringLiteral("CanRetry        :TRUE"),
        QStringLiteral("CanSubstitute   :FALSE"),
        QStringLiteral("Operation       :FieldPut"),
        QStringLiteral("Description     :Campo inexistente"),
        QStringLiteral("FileName        :Notas.dbf"),
        QStringLiteral("Tries           :3"),
        QStringLiteral("FileHandle      :7"),
        QStringLiteral("SubCodeText     :no field"),
        QStringLiteral("Arg             :99"),
        QStringLiteral("ArgTypeReq      :int"),
        QStringLiteral("MaxSize         :10"),
        QStringLiteral("SubstituteType  :"),
        QStringLiteral("CallFuncSym     :SAVEMEMO"),
        QStringLiteral("--------------------"),
    };
    EXPECT_EQ(Lines(ReadFileBytes(Path("traza.log"))), expected);
}

// For a processor exception the five lines from OsCode to FuncSym get other labels, and all but
// the parameter number print as eight upper-case hexadecimal digits: 0x1f becomes 0000001F. The
// time is passed to DumpLines directly, so no clock is replaced.
TEST_F(LogFile, DumpsAProcessorExceptionInHexadecimal) {
    ProgramError error(QStringLiteral("Violación de acceso"));
    error.SetSubCode(ProgramError::kExceptionSubCode)
        .SetGenCode(ProgramError::kProcessorException)
        .SetOsCode(0xC0000005u)
        .SetArgType(0)
        .SetFuncPtr(0x7ffe12ab)
        .SetArgNum(2)
        .SetFuncSym(QVariant(qulonglong(0x1f)));
    const QStringList lines =
        LOGFILE::DumpLines(error, QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58)));
    // Without a stack the codes follow GenCode at once: entry 8 is GenCode and entries 9 to 13 are
    // the five exception lines.
    const QStringList codes = lines.mid(9, 5);
    EXPECT_EQ(codes, QStringList({QStringLiteral("ExceptionCode   :C0000005"),
                                  QStringLiteral("ExceptionFlags  :00000000"),
                                  QStringLiteral("ExceptionAddress:7FFE12AB"),
                                  QStringLiteral("ParamNumber     :2"),
                                  QStringLiteral("ExceptionInfo   :0000001F")}));
    EXPECT_EQ(lines[2], QStringLiteral("12/31/26 23:59:58"));
    EXPECT_EQ(lines[8], QStringLiteral("GenCode         :Processor exception"));
}

TEST_F(LogFile, DumpLeavesOutAnEmptyStackAndPrintsEmptyValues) {
    const QStringList lines = LOGFILE::DumpLines(ProgramError(QString()), QDateTime());
    ASSERT_EQ(lines.size(), 30);  // 33 of the full dump less the three stack lines
    // The missing stack moves what follows up by three: OsCode is entry 12 of the full dump and
    // entry 9 here. An unset variant prints as NIL, while type 0 prints as nothing.
    EXPECT_EQ(lines[9], QStringLiteral("OsCode          :0"));
    EXPECT_EQ(lines[10], QStringLiteral("ArgType         :"));
    EXPECT_EQ(lines[13], QStringLiteral("FuncSym         :NIL"));
    EXPECT_EQ(lines[24], QStringLiteral("Arg             :NIL"));
    // A code without a text of its own is shown by its number, so it is not lost from the log.
    EXPECT_EQ(ProgramError::GenCodeText(999), QStringLiteral("Unknown error 999"));
}

}  // namespace
