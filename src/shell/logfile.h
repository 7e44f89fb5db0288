#pragma once

#include <functional>
#include <memory>

#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/core/status.h"

class ProgramError;

namespace core {
class File;
}

// A text log for the program: trace lines (DEBUGMSG) and labelled dumps of the program's
// error object (DUMPERROR), each appended with CR LF in Windows-1252. No caller of the
// program creates one today.
//
// The log is named after the executable or a given name, with the extension after the last
// dot of the file name (a dot in a folder name does not count) replaced by "log". It can be
// put into the log folder: the folder named by the environment variable TALVENORA_LOGDIR when
// that is an existing folder, else the program's folder. Folders are never created.
//
// No file stays open between calls: every write opens the file (refusing a symbolic link),
// takes an exclusive lock on it, appends and closes, so several processes may share one log.
// A lock held by another writer is tried up to 10 times with a pause of 1 ms between; after
// that the line is lost. Nothing is reported to the caller but DEBUGMSG's result.
class LOGFILE {
public:
    // Arguments are used only when they have the right type: a non-empty string file name
    // (with a "/" used as it is, else placed in the program's folder; else the executable's
    // path), a logic server-folder flag (default FALSE) and a logic append flag (default
    // TRUE). Without append an existing log is first copied to the backup name (".bak" in
    // place of ".log", an older backup replaced) and then emptied; when the copy fails the
    // old log is kept and continued rather than lost.
    explicit LOGFILE(const QVariant& fileName = {}, const QVariant& serverFolder = {},
                     const QVariant& append = {});
    ~LOGFILE();
    LOGFILE(const LOGFILE&) = delete;
    LOGFILE& operator=(const LOGFILE&) = delete;

    // Appends `text` as one line (or, without LOG2FILE, sends it to the debug output). True
    // when something was written.
    bool DEBUGMSG(const QString& text);
    // Appends the labelled dump of `error` (see DumpLines); nothing when the log cannot be
    // opened.
    LOGFILE& DUMPERROR(const ProgramError& error);

    // Properties. The assignments take a value of the right type and ignore any other; each
    // returns the current value.
    const QString& FNAME() const { return m_fileName; }
    QString FNAME(const QVariant& value);
    const QString& BACKUPNAME() const { return m_backupName; }
    QString BACKUPNAME(const QVariant& value);
    const QString& SERVERPATH() const { return m_serverPath; }
    // FNAME up to, not including, its last "/"; the whole name when it has none.
    QString LOGPATH() const;
    bool APPEND() const { return m_append; }
    bool APPEND(const QVariant& value);
    bool LOG2FILE() const { return m_log2File; }
    bool LOG2FILE(const QVariant& value);

    // The base name INIT starts from: `fileName` when it is a non-empty string (in
    // `serverPath` when it has no "/"), else `exePath`.
    static QString BaseName(const QVariant& fileName, const QString& exePath,
                            const QString& serverPath);
    // The log's name for a base name: its extension replaced by "log", or, with
    // `serverFolder`, its file name so changed in ServerLogFolder().
    static QString LogFileName(const QString& baseName, bool serverFolder);

    // The lines DUMPERROR appends for `error`, written at `now` (date in the program's date
    // format).
    static QStringList DumpLines(const ProgramError& error, const QDateTime& now);
    // The log folder (no trailing "/"): TALVENORA_LOGDIR when it names an existing folder,
    // else the program's folder.
    static QString ServerLogFolder();

    // The pause between two attempts on a locked log; tests count the attempts. An empty
    // function restores the real 1 ms pause. Returns the previous one.
    using Pause = std::function<void(int milliseconds)>;
    static Pause SetRetryPause(Pause pause);
    static constexpr int kOpenAttempts = 10;

private:
    // Opens the log (created when `create`) and locks it, retrying while another writer
    // holds it. kLocked after the last attempt.
    core::Result<std::unique_ptr<core::File>> OpenWithRetry(bool create) const;
    bool AppendLines(const QStringList& lines);
    void Prepare();

    QString m_fileName;
    QString m_backupName;
    QString m_serverPath;
    bool m_log2File = false;
    bool m_append = true;
};
