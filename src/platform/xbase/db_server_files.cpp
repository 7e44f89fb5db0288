/*
 * Creates a table with its empty memo file, drops a table's index file and renames a table
 * together with its companions, working from paths and not from an open table. Each operation
 * first collects exclusive locks in a local `held` vector and changes files only once it has them
 * all; the locks last until the function returns and the vector closes its files. Names are
 * matched without regard to case, so one table name can stand for several directory entries, and
 * the helpers deal with all of those spellings.
 */
#include <cstdio>
#include <memory>
#include <vector>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/core/file.h"
#include "platform/xbase/db_server.h"
#include "platform/xbase/dbf_header.h"
#include "platform/xbase/filespec.h"
#include "platform/xbase/memo_file.h"

// Creating, renaming and finding table files.
namespace xbase {
namespace {

// Holds every existing case variant of `spec` locked exclusively, proving that no server
// or program has it open. kLocked naming the file otherwise.
core::Status HoldExclusive(const FileSpec& spec, std::vector<std::unique_ptr<core::File>>* held) {
    // With no matching entry the loop does not run and the result is Ok with nothing added, so
    // callers may pass companions that do not exist.
    for (const QString& path : spec.CaseVariants()) {
        auto f = core::OpenPosixFile(path, core::OpenMode::kReadOnly);
        if (!f.ok()) return f.status();
        core::Status st = (*f)->LockWhole(core::LockKind::kExclusive);
        if (!st.ok()) {
            return core::Status::Locked(path + QStringLiteral(": in use by another program"))
                .With({.fault = core::Fault::kFileInUse, .file = path});
        }
        // The open file is handed to the caller because closing it here would give up the lock at
        // once.
        held->push_back(std::move(*f));
    }
    return core::Status::Ok();
}

// The name for a companion file (".FPT", ".CDX") of the table at `dbfPath`: the spelling of
// an existing one, else the table's name with the extension in the case of the table's.
QString CompanionPath(const QString& dbfPath, const QString& upperExt) {
    const FileSpec table(dbfPath);
    const QStringList existing = table.WithExtension(upperExt).CaseVariants();
    // An existing companion wins over the derived name, so that a second spelling of it is not
    // created beside the first.
    if (!existing.isEmpty()) return existing.first();
    const QString ext = table.Extension();
    // Only a wholly lower-case extension gives a lower-case companion: "stock.dbf" leads to
    // "stock.fpt", while "stock.DBF" and "stock.Dbf" both lead to "stock.FPT".
    const bool lower = !ext.isEmpty() && ext == ext.toLower();
    return table.WithExtension(lower ? upperExt.toLower() : upperExt).path();
}

core::Status WriteWhole(const QString& path, const QByteArray& bytes) {
    auto f = core::OpenPosixFile(path, core::OpenMode::kCreate);
    if (!f.ok()) return f.status();
    core::Status st = (*f)->WriteAt(0, bytes);
    // The bytes are forced to disk before the caller renames the file, so the final name does not
    // come to stand for contents that are still unwritten.
    if (st.ok()) st = (*f)->Sync();
    return st;
}

// One spelling of a path for comparing: "X.DBF" and "./X.DBF" name the same entry.
QString Normalised(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Removes the entries that match `spec` without regard to case, except `keep`.
core::Status RemoveOthers(const FileSpec& spec, const QString& keep) {
    const QString kept = Normalised(keep);
    for (const QString& p : spec.CaseVariants()) {
        // Both sides are normalised because the listed spelling of a path may differ from the
        // caller's, and a plain comparison could then delete the file that was to be kept.
        if (Normalised(p) == kept) continue;
        if (!QFile::remove(p)) {
            return core::Status::IoError(p + QStringLiteral(": cannot remove"))
                .With({.fault = core::Fault::kCannotRemove, .file = p});
        }
    }
    return core::Status::Ok();
}

// Puts a finished temporary file under its final name. If that fails the temporary is removed, and
// the error names the target, which is the file the caller asked for.
core::Status RenameOver(const QString& from, const QString& to) {
    if (!core::RenameFile(from, to).ok()) {
        (void)core::RemoveFile(from);
        return core::Status::IoError(to + QStringLiteral(": cannot be written"))
            .With({.fault = core::Fault::kWriteFailed, .file = to});
    }
    return core::Status::Ok();
}

}  // namespace

bool DbServer::Exists(const QString& path) { return FileSpec::ForTable(path).Exists(); }

core::Status DbServer::Create(const QString& path, const FieldList& fields) {
    // The structure is checked before any file is locked or written, so a bad field list leaves
    // the disk as it was.
    core::Status st = ValidateStructure(fields);
    if (!st.ok()) return st.WithContext(path);
    const QString dbfPath = FileSpec::ForTable(path).FullPath();
    const QString memoPath = CompanionPath(dbfPath, QStringLiteral(".FPT"));
    const QString cdxPath = CompanionPath(dbfPath, QStringLiteral(".CDX"));
    std::vector<std::unique_ptr<core::File>> held;
    // The memo and index files are locked even when the new table has no memo field, since old
    // ones are replaced or deleted below.
    for (const QString& p : {dbfPath, memoPath, cdxPath}) {
        st = HoldExclusive(FileSpec(p), &held);
        if (!st.ok()) return st;
    }
    const DbfHeader header = NewDbfHeader(fields, QDate::currentDate());
    QByteArray bytes = EncodeDbfHeader(header);
    bytes.append(kDbfEndOfFile);
    // New files under temporary names, then renamed over the old ones.
    const QString dbfTmp = dbfPath + QStringLiteral(".new");
    st = WriteWhole(dbfTmp, bytes);
    if (!st.ok()) return st;
    if (header.HasMemo()) {
        const QString memoTmp = memoPath + QStringLiteral(".new");
        auto memo = core::OpenPosixFile(memoTmp, core::OpenMode::kCreate);
        if (!memo.ok()) return memo.status();
        st = MemoFile::WriteEmpty(memo->get());
        if (st.ok()) st = (*memo)->Sync();
        if (st.ok()) st = RenameOver(memoTmp, memoPath);
        if (!st.ok()) return st;
        // On a case-sensitive file system the rename replaces one spelling only; another, such as
        // "stock.fpt" beside "STOCK.FPT", would stay and could be found later as this table's
        // memo.
        st = RemoveOthers(FileSpec(memoPath), memoPath);
    } else {
        st = FileSpec(memoPath).Delete();
    }
    // An index file left by an earlier table would be tried with the new one, although its keys
    // belong to the old records.
    if (st.ok()) st = FileSpec(cdxPath).Delete();
    // The table takes its name last, so the new header does not appear there before its memo file
    // is in place and the old index is gone.
    if (st.ok()) st = RenameOver(dbfTmp, dbfPath);
    if (st.ok()) st = RemoveOthers(FileSpec(dbfPath), dbfPath);
    return st;
}

core::Status DbServer::DropBag(const QString& path) {
    const FileSpec table = FileSpec::ForTable(path);
    if (!table.Exists()) {
        return core::Status::NotFound(path + QStringLiteral(": table not found"))
            .With({.fault = core::Fault::kFileNotFound, .file = path});
    }
    const QString dbfPath = table.FullPath();
    const FileSpec bag = FileSpec(dbfPath).WithExtension(QStringLiteral(".CDX"));
    std::vector<std::unique_ptr<core::File>> held;
    core::Status st = HoldExclusive(FileSpec(dbfPath), &held);
    if (st.ok()) st = HoldExclusive(bag, &held);
    if (!st.ok()) return st;
    // The flag goes first: a table without it and with a bag still beside it is one other
    // engines open without the bag, and this one still tries the bag.
    auto dbf = core::OpenPosixFile(dbfPath, core::OpenMode::kReadWrite);
    if (!dbf.ok()) return dbf.status();
    QByteArray flags;
    st = (*dbf)->ReadAt(28, 1, &flags);
    // The size test covers a file too short to have this byte. Only the index bit is cleared and
    // written back; the other flags in the byte keep their values.
    if (st.ok() && flags.size() == 1 && (uint8_t(flags[0]) & kDbfFlagProductionIndex)) {
        const char cleared = char(uint8_t(flags[0]) & ~kDbfFlagProductionIndex);
        st = (*dbf)->WriteAt(28, &cleared, 1);
    }
    for (const QString& p : bag.CaseVariants()) {
        // Nothing is removed if reading or clearing the flag failed, and the first failed removal
        // stops the rest.
        if (st.ok()) st = core::RemoveFile(p);
    }
    return st;
}

core::Status DbServer::Rename(const QString& path, const QString& newPath) {
    const FileSpec from = FileSpec::ForTable(path);
    if (!from.Exists()) {
        return core::Status::NotFound(path + QStringLiteral(": table not found"))
            .With({.fault = core::Fault::kFileNotFound, .file = path});
    }
    const QString dbfPath = from.FullPath();
    QString target = FileSpec::ForTable(newPath).path();
    // A new name without a slash stays in the table's own folder instead of going to the working
    // directory.
    if (!target.contains(QLatin1Char('/'))) target = from.Folder() + QLatin1Char('/') + target;
    struct Move {
        QString from;
        QString to;
    };
    std::vector<Move> moves{{dbfPath, target}};
    for (const QString& ext : {QStringLiteral(".FPT"), QStringLiteral(".CDX")}) {
        const QStringList existing = FileSpec(dbfPath).WithExtension(ext).CaseVariants();
        if (existing.isEmpty()) continue;
        // Each companion keeps the letter case of its own extension: with "stock.fpt" and the
        // target "PARTS.DBF", the memo becomes "PARTS.fpt".
        const QString oldExt = QFileInfo(existing.first()).suffix();
        moves.push_back({existing.first(), FileSpec(target).WithExtension(
                                               QLatin1Char('.') + oldExt).path()});
    }
    std::vector<std::unique_ptr<core::File>> held;
    for (const Move& m : moves) {
        // Every target is checked and every source locked before the first rename, so a clash on a
        // companion's name stops the operation with no file moved. The check ignores case, so
        // changing "stock.dbf" to "STOCK.DBF" is refused too.
        if (!FileSpec(m.to).CaseVariants().isEmpty()) {
            return core::Status::InvalidArgument(m.to +
                                                 QStringLiteral(": a file of that name exists"))
                .With({.fault = core::Fault::kFileExists, .file = m.to});
        }
        core::Status st = HoldExclusive(FileSpec(m.from), &held);
        if (!st.ok()) return st;
    }
    for (const Move& m : moves) {
        if (!QFile::rename(m.from, m.to)) {
            return core::Status::IoError(m.from + QStringLiteral(": cannot rename to ") + m.to)
                .With({.fault = core::Fault::kCannotRename, .file = m.from, .other = m.to});
        }
    }
    return core::Status::Ok();
}

}  // namespace xbase
