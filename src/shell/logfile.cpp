/*
 * Writes trace lines and error dumps to a log file shared between processes. The constructor works
 * out the file name, then Prepare opens the log once to create it, decide between file and debug
 * output, and back up and empty an old log when appending is off. Later writes meet in
 * AppendLines, which opens, locks and appends through OpenWithRetry and lets the file go again.
 * The name and the flags are the state kept between calls, while the retry pause is shared by all
 * LOGFILE objects of the process.
 */
#include "shell/logfile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include "data/program_error.h"
#include "platform/core/codepage.h"
#include "platform/core/file.h"
#include "platform/xbase/date_text.h"
#include "platform/xbase/runtime_settings.h"
#include "shell/window_utilities.h"

namespace {

LOGFILE::Pause& RetryPause() {
    // Starts as an empty function, which PauseBeforeRetry takes as the order to really sleep.
    static LOGFILE::Pause pause;
    return pause;
}

void PauseBeforeRetry(int milliseconds) {
    if (RetryPause()) {
        RetryPause()(milliseconds);
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}

// The path up to and including its last "/"; a path without one unchanged.
QString FolderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.left(slash + 1);
}

// The index of the dot that starts the file name's extension, -1 when the name has none.
// A dot in a folder name is no extension.
qsizetype ExtensionDot(const QString& path) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // In "/a.b/log" the last dot is at 2 and the last slash at 4, so the result is -1; without a
    // slash the comparison is with -1 and any dot counts.
    return dot > path.lastIndexOf(QLatin1Char('/')) ? dot : -1;
}

QString WithExtension(const QString& path, const QString& extension) {
    const qsizetype dot = ExtensionDot(path);
    // Both "/opt/app.exe" and "/opt/app" become "/opt/app.log" for the extension "log".
    return dot < 0 ? path + QLatin1Char('.') + extension : path.left(dot + 1) + extension;
}

// Copies the whole of `log` to `target` through a temporary file and a rename, so a link at
// the target is replaced rather than written through. False when any step fails.
bool CopyWhole(core::File& log, const QString& target) {
    auto size = log.Size();
    QByteArray bytes;
    // A short read counts as failure, because Prepare empties the log once this copy has
    // succeeded.
    if (!size.ok() || !log.ReadAt(0, *size, &bytes).ok() || bytes.size() != *size) return false;
    // Created in the target's own folder, since a rename cannot cross file systems.
    QTemporaryFile temp(FolderOf(target) + QStringLiteral(".logbak-XXXXXX"));
    if (!temp.open()) return false;
    // QTemporaryFile creates its file for the owner alone; the backup should be readable by others
    // too.
    temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    // The flush brings out write errors, such as a full disk, before the old backup is replaced.
    if (temp.write(bytes) != bytes.size() || !temp.flush()) return false;
    temp.close();
    if (std::rename(QFile::encodeName(temp.fileName()).constData(),
                    QFile::encodeName(target).constData()) != 0) {
        return false;
    }
    // The temporary name no longer exists after the rename. On the early returns auto-removal is
    // still on and clears the temporary file away.
    temp.setAutoRemove(false);
    return true;
}

QString Label(const char* name) {
    // Pads to 16 characters so the colons line up; "ExceptionAddress" fills that width exactly,
    // and a longer name would push its colon to the right.
    return QString::fromLatin1(name).leftJustified(16) + QLatin1Char(':');
}

QString Hex8(uint64_t value) {
    // Eight digits is the minimum, not a limit: 255 gives "000000FF", while a 64-bit address may
    // take up to 16.
    return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

QString LogicText(bool value) { return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }

QString ValueText(const QVariant& value) {
    // Tested first because an invalid value would otherwise convert to "" and look like an empty
    // string.
    if (!value.isValid() || value.isNull()) return QStringLiteral("NIL");
    if (value.typeId() == QMetaType::Bool) return LogicText(value.toBool());
    return value.toString();
}

void AppendStack(const QString& stack, QStringList* lines) {
    if (stack.isEmpty()) return;
    QStringList parts = stack.split(QStringLiteral("\r\n"));
    // A closing CR LF leaves an empty last part: "a\r\nb\r\n" splits into three and gives two
    // lines, the second under a blank label.
    if (parts.size() > 1 && parts.last().isEmpty()) parts.removeLast();
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString label = i == 0 ? Label("Stack") : Label("");
        lines->append(label + QLatin1Char('\'') + parts[i] + QLatin1Char('\''));
    }
}

void AppendCodes(const ProgramError& e, QStringList* lines) {
    // An exception carries its details in the fields that other errors use for the OS code,
    // argument and function, so the same getters are printed under other labels and in
    // hexadecimal.
    if (e.subCode() == ProgramError::kExceptionSubCode) {
        lines->append(Label("ExceptionCode") + Hex8(e.osCode()));
        // The cast to 32 bits keeps a negative value to eight digits: -1 shows as FFFFFFFF, not as
        // sixteen digits.
        lines->append(Label("ExceptionFlags") + Hex8(uint32_t(e.argType())));
        lines->append(Label("ExceptionAddress") + Hex8(e.funcPtr()));
        lines->append(Label("ParamNumber") + QString::number(e.argNum()));
        lines->append(Label("ExceptionInfo") + Hex8(e.funcSym().toULongLong()));
        return;
    }
    lines->append(Label("OsCode") + QString::number(e.osCode()));
    lines->append(Label("ArgType") + ProgramError::TypeName(e.argType()));
    lines->append(Label("FuncPtr") + QString::number(e.funcPtr()));
    lines->append(Label("ArgNum") + QString::number(e.argNum()));
    lines->append(Label("FuncSym") + ValueText(e.funcSym()));
}

}  // namespace

LOGFILE::LOGFILE(const QVariant& fileName, const QVariant& serverFolder, const QVariant& append) {
    const QString exe = QCoreApplication::applicationFilePath();
    // Ends in "/", as BaseName relies on when it joins a bare file name to it.
    m_serverPath = FolderOf(exe);
    const QString base = BaseName(fileName, exe, m_serverPath);
    // The type is checked first because QVariant would also convert numbers and text to a logic
    // value.
    const bool inServerFolder = serverFolder.typeId() == QMetaType::Bool && serverFolder.toBool();
    m_fileName = LogFileName(base, inServerFolder);
    // Must be set before Prepare, which empties an existing log when the flag is false.
    if (append.typeId() == QMetaType::Bool) m_append = append.toBool();
    Prepare();
}

LOGFILE::~LOGFILE() = default;

QString LOGFILE::BaseName(const QVariant& fileName, const QString& exePath,
                          const QString& serverPath) {
    if (fileName.typeId() != QMetaType::QString || fileName.toString().isEmpty()) return exePath;
    const QString name = fileName.toString();
    return name.contains(QLatin1Char('/')) ? name : serverPath + name;
}

QString LOGFILE::LogFileName(const QString& base, bool serverFolder) {
    if (!serverFolder) return WithExtension(base, QStringLiteral("log"));
    const qsizetype dot = ExtensionDot(base);
    // Without a slash the search gives -1, raised to 0 so that the name starts at the first
    // character; the missing "/" is put in front below.
    const qsizetype slash = std::max<qsizetype>(base.lastIndexOf(QLatin1Char('/')), 0);
    // For "/opt/app/tool.exe" the slash is at 8 and the dot at 13, so the five characters "/tool"
    // remain.
    QString name = base.mid(slash, (dot < 0 ? base.size() : dot) - slash);
    if (!name.startsWith(QLatin1Char('/'))) name.prepend(QLatin1Char('/'));
    return ServerLogFolder() + name + QStringLiteral(".log");
}

void LOGFILE::Prepare() {
    // Must be asked before the log is opened, because opening creates a missing file and a new log
    // needs no backup.
    const bool existed = QFileInfo(m_fileName).isFile();
    auto log = OpenWithRetry(true);
    if (!log.ok()) {
        // A log another writer holds is still the log; anything else falls back to the
        // debug output.
        m_log2File = log.status().IsLocked();
        return;
    }
    m_log2File = true;
    // The lock taken on opening is still held here, so no other LOGFILE can append between the
    // copy and the emptying.
    if (existed && !m_append) {
        if (m_backupName.isEmpty()) m_backupName = WithExtension(m_fileName, QStringLiteral("bak"));
        // Without a backup the old log is kept and continued rather than lost.
        if (CopyWhole(**log, m_backupName) && !(*log)->Truncate(0).ok()) {
            OUTPUTDEBUGSTR(m_fileName + QStringLiteral(": the old log could not be emptied"));
        }
    }
}

core::Result<std::unique_ptr<core::File>> LOGFILE::OpenWithRetry(bool create) const {
    core::Status last;
    for (int attempt = 1; attempt <= kOpenAttempts; ++attempt) {
        // No pause before the first attempt, so ten attempts wait nine times.
        if (attempt > 1) PauseBeforeRetry(1);
        auto file = core::OpenPosixFile(
            m_fileName, create ? core::OpenMode::kOpenOrCreate : core::OpenMode::kReadWrite,
            /*followLinks=*/false);
        // Only a held lock is worth another attempt; a failure to open ends the loop at once.
        if (!file.ok()) return file.status();
        // Each attempt opens the file anew, and a refused one is released at the end of its turn.
        last = (*file)->LockWhole(core::LockKind::kExclusive);
        if (last.ok()) return file;
        if (!last.IsLocked()) return last;
    }
    return last;
}

bool LOGFILE::AppendLines(const QStringList& lines) {
    // Opens without creating, so a log deleted since construction makes the write fail instead of
    // starting a new file.
    auto log = OpenWithRetry(false);
    if (!log.ok()) return false;
    QByteArray bytes;
    // The lines are joined first and written in one call.
    for (const QString& line : lines) bytes += core::ToCp1252(line) + "\r\n";
    // Read only once the lock is held; an earlier size could be out of date and the write would
    // cover another process's lines.
    auto size = (*log)->Size();
    return size.ok() && (*log)->WriteAt(*size, bytes).ok();
}

bool LOGFILE::DEBUGMSG(const QString& text) {
    if (!m_log2File) {
        OUTPUTDEBUGSTR(text);
        // An empty text counts as nothing written here, whereas in the log it still makes an empty
        // line and returns true.
        return !text.isEmpty();
    }
    return AppendLines({text});
}

// Hands over the whole dump at once, under one lock, so lines from other processes sharing the log
// cannot fall inside it.
LOGFILE& LOGFILE::DUMPERROR(const ProgramError& error) {
    (void)AppendLines(DumpLines(error, xbase::Now()));
    return *this;
}

// The time is a parameter, so the caller decides the moment shown. The heading line is 23 stars,
// "ERROR" and 32 stars, 60 characters in all.
QStringList LOGFILE::DumpLines(const ProgramError& e, const QDateTime& now) {
    const QString rule = QStringLiteral("--------------------");
    QStringList lines = {
        QString(23, QLatin1Char('*')) + QStringLiteral("ERROR") + QString(32, QLatin1Char('*')),
        QStringLiteral("Qt %1").arg(QLatin1String(qVersion())),
        xbase::DateToText(now.date(), xbase::DateFormat()) + QLatin1Char(' ') +
            now.time().toString(QStringLiteral("hh:mm:ss")),
        QStringLiteral(" "),
        QStringLiteral("Error Object created:"),
        rule,
        Label("SubSystem") + e.subSystem(),
        Label("SubCode") + QString::number(e.subCode()),
        Label("GenCode") + ProgramError::GenCodeText(e.genCode()),
    };
    // The stack and the codes stand between GenCode and Severity, so these calls must stay between
    // the two blocks of lines; an empty stack adds none.
    AppendStack(e.stack(), &lines);
    AppendCodes(e, &lines);
    lines << Label("Severity") + QString::number(e.severity())
          << Label("CanDefault") + LogicText(e.canDefault())
          << Label("CanRetry") + LogicText(e.canRetry())
          << Label("CanSubstitute") + LogicText(e.canSubstitute())
          << Label("Operation") + e.operation() << Label("Description") + e.description()
          << Label("FileName") + e.fileName() << Label("Tries") + QString::number(e.tries())
          << Label("FileHandle") + QString::number(e.fileHandle())
          << Label("SubCodeText") + e.subCodeText() << Label("Arg") + ValueText(e.arg())
          << Label("ArgTypeReq") + ProgramError::TypeName(e.argTypeReq())
          << Label("MaxSize") + QString::number(e.maxSize())
          << Label("SubstituteType") + ProgramError::TypeName(e.substituteType())
          << Label("CallFuncSym") + e.callFuncSym() << rule;
    return lines;
}

QString LOGFILE::ServerLogFolder() {
    QString folder = qEnvironmentVariable("TALVENORA_LOGDIR");
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        return QCoreApplication::applicationDirPath();
    }
    while (folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    // "/var/log//" comes out as "/var/log". The root folder shrinks to "", which still joins
    // correctly because LogFileName puts a "/" before the name.
    return folder;
}

LOGFILE::Pause LOGFILE::SetRetryPause(Pause pause) {
    // Moved out before the assignment below overwrites it, so a caller can later put the former
    // pause back.
    Pause previous = std::move(RetryPause());
    RetryPause() = std::move(pause);
    return previous;
}

QString LOGFILE::LOGPATH() const {
    const qsizetype slash = m_fileName.lastIndexOf(QLatin1Char('/'));
    // A log directly under the root, such as "/tool.log", gives "".
    return slash < 0 ? m_fileName : m_fileName.left(slash);
}

QString LOGFILE::FNAME(const QVariant& value) {
    // Changes the name alone: no file is created, backed up or emptied, and the next write expects
    // the newly named file to exist.
    if (value.typeId() == QMetaType::QString) m_fileName = value.toString();
    return m_fileName;
}

QString LOGFILE::BACKUPNAME(const QVariant& value) {
    if (value.typeId() == QMetaType::QString) m_backupName = value.toString();
    return m_backupName;
}

bool LOGFILE::APPEND(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool) m_append = value.toBool();
    return m_append;
}

bool LOGFILE::LOG2FILE(const QVariant& value) {
    // Switches where DEBUGMSG sends its text without opening or checking the log file.
    if (value.typeId() == QMetaType::Bool) m_log2File = value.toBool();
    return m_log2File;
}
