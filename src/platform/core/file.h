#pragma once

#include <cstdint>
#include <memory>

#include <QByteArray>
#include <QString>

#include "platform/core/status.h"

// Random-access files for the format code (tables, memos, indexes), with a POSIX
// implementation, an in-memory twin, a wrapper that injects write faults for tests and one
// that counts the calls (each one system call on a POSIX file) for the benchmarks.
namespace core {

enum class LockKind { kShared, kExclusive };

class File {
public:
    virtual ~File() = default;

    // The name used in messages (the path as opened).
    virtual QString name() const = 0;

    // Reads up to `size` bytes at `offset` into `out`; fewer at the end of the file.
    virtual Status ReadAt(int64_t offset, int64_t size, QByteArray* out) = 0;
    // Writes all of `data` at `offset`, growing the file as needed.
    virtual Status WriteAt(int64_t offset, const char* data, int64_t size) = 0;
    Status WriteAt(int64_t offset, const QByteArray& data) {
        return WriteAt(offset, data.constData(), data.size());
    }
    virtual Result<int64_t> Size() = 0;
    virtual Status Truncate(int64_t size) = 0;
    virtual Status Sync() = 0;

    // Byte-range lock (Linux open-file-description lock: owned by this open file, so it is
    // respected between two opens in one process and between processes). Never waits:
    // kLocked when another holder has a conflicting lock.
    virtual Status LockRange(int64_t offset, int64_t length, LockKind kind) = 0;
    virtual Status UnlockRange(int64_t offset, int64_t length) = 0;
    // Whole-file advisory lock (flock), shared or exclusive; never waits.
    virtual Status LockWhole(LockKind kind) = 0;
    virtual Status UnlockWhole() = 0;
};

enum class OpenMode {
    kReadOnly,
    kReadWrite,
    kCreate,        // read-write, created or truncated
    kOpenOrCreate,  // read-write, created when missing, kept as it is otherwise
};

// Opens a file on disk. With `followLinks` false a symbolic link at `path` itself is refused
// (IoError) rather than followed.
Result<std::unique_ptr<File>> OpenPosixFile(const QString& path, OpenMode mode,
                                            bool followLinks = true);

// A file held in memory; locks always succeed. `contents` is shared with the caller so tests
// can look at and damage the bytes.
std::unique_ptr<File> NewMemFile(QString name, std::shared_ptr<QByteArray> contents);

// Wraps `base` and makes its `failAt`-th write (1-based) fail; with `shorten` the failing
// write writes only its first half before failing, as a crash or a full disk would.
std::unique_ptr<File> NewFaultyFile(std::unique_ptr<File> base, int failAt, bool shorten);

// Calls made through counting files, by kind.
struct FileCallCounts {
    int64_t reads = 0;
    int64_t writes = 0;
    int64_t sizes = 0;
    int64_t locks = 0;  // range and whole-file locks and unlocks
    int64_t others = 0;  // truncate, sync
    int64_t total() const { return reads + writes + sizes + locks + others; }
};

// Wraps `base` and adds each call it passes on to `counts`.
std::unique_ptr<File> NewCountingFile(std::unique_ptr<File> base,
                                      std::shared_ptr<FileCallCounts> counts);

// While `counts` is set, OpenPosixFile wraps every file it opens in a counting file adding
// to it; null stops wrapping files opened from then on. Program-wide (benchmarks).
void CountFileCalls(std::shared_ptr<FileCallCounts> counts);

// Writes left before a crash, shared by every file opened while it is set.
struct WriteBudget {
    int64_t writes = 0;
    // A full disk rather than a crash: once the budget is spent, a write that would make its
    // file longer fails, writing nothing ("No space left on device"); writes inside a file,
    // truncations and syncs go on working, as they do on a real full disk.
    bool diskFull = false;
};

// What a crash leaves, for tests: while `budget` is set, OpenPosixFile wraps every file it
// opens so that the writes of all of them together stop when the budget is spent: the write
// that finds it spent writes the first half of its bytes and fails, and every write, size
// change and sync after it fails without touching the file, as if the program had died
// there. Null stops wrapping files opened from then on. Program-wide.
void CrashAfterWrites(std::shared_ptr<WriteBudget> budget);

// Renames `from` over `to`. While a crash budget is set the rename is one of its writes (a
// crash can come just before it), and once the budget is spent it fails and renames nothing.
Status RenameFile(const QString& from, const QString& to);
// Removes a file; once a crash budget is spent it fails and removes nothing, as a dead
// program would not have removed it.
Status RemoveFile(const QString& path);
// Forces the entries of the folder at `path` (a file created, renamed or removed in it) to
// the disk.
Status SyncFolder(const QString& path);

}  // namespace core
