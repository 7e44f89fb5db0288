/*
 * Reads, writes, locks and syncs files behind the File interface, either on POSIX descriptors or
 * in a shared byte array, and reports failures as a Status with a fault kind. OpenPosixFile builds
 * the descriptor-backed file and wraps it according to two process-wide settings: a write budget
 * that imitates a crash or a full disk, and a call counter. Each wrapper owns the file it forwards
 * to. RenameFile, RemoveFile and SyncFolder consult the same budget, so a simulated crash reaches
 * folder changes too. A change of either setting affects only files opened after it.
 */
#include "platform/core/file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace core {
namespace {

QString ErrnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

// An I/O fault of `name` for the errno just set: the English message for logs, the kind and
// the errno as data.
Status Failed(Fault fault, const QString& name, const QString& what) {
    // Saved before the strings below are built, since an allocation may change errno.
    const int sysError = errno;
    return Status::IoError(name + what + ErrnoText())
        .With({.fault = fault, .file = name, .sysError = sysError});
}

// Owns the descriptor. Closing it also releases the locks, because both lock kinds used here
// belong to the open file description. Positions are passed with each read and write, so no shared
// file offset is moved.
class PosixFile final : public File {
public:
    PosixFile(QString name, int fd) : m_name(std::move(name)), m_fd(fd) {}
    ~PosixFile() override { ::close(m_fd); }

    QString name() const override { return m_name; }

    // Loops because pread may return fewer bytes than asked. The end of the file is no error: out
    // is cut to what was read, so callers must check its size. With a 100-byte file, ReadAt(90,
    // 20) gets 10 bytes, then 0, and leaves out with 10. After a failure out keeps the full
    // requested size, so its length says nothing about how much arrived.
    Status ReadAt(int64_t offset, int64_t size, QByteArray* out) override {
        if (out->size() != size) out->resize(size);  // a buffer read again keeps its size
        int64_t done = 0;
        while (done < size) {
            const ssize_t n = ::pread(m_fd, out->data() + done, size - done, offset + done);
            if (n < 0) {
                if (errno == EINTR) continue;
                return Failed(Fault::kReadFailed, m_name, QStringLiteral(": read failed: "));
            }
            if (n == 0) break;
            done += n;
        }
        if (done != size) out->resize(done);
        return Status::Ok();
    }

    // Continues after a partial pwrite from the first byte not yet written. An error may therefore
    // leave the front part of the data in the file.
    Status WriteAt(int64_t offset, const char* data, int64_t size) override {
        int64_t done = 0;
        while (done < size) {
            const ssize_t n = ::pwrite(m_fd, data + done, size - done, offset + done);
            if (n < 0) {
                if (errno == EINTR) continue;
                return Failed(Fault::kWriteFailed, m_name, QStringLiteral(": write failed: "));
            }
            done += n;
        }
        return Status::Ok();
    }

    Result<int64_t> Size() override {
        struct stat st {};
        if (::fstat(m_fd, &st) != 0) {
            return Failed(Fault::kReadFailed, m_name, QStringLiteral(": stat failed: "));
        }
        return int64_t(st.st_size);
    }

    // Also lengthens: a size beyond the end adds zero bytes.
    Status Truncate(int64_t size) override {
        if (::ftruncate(m_fd, size) != 0) {
            return Failed(Fault::kWriteFailed, m_name, QStringLiteral(": truncate failed: "));
        }
        return Status::Ok();
    }

    // fdatasync flushes the data and the metadata needed to read it back, such as a new size, but
    // not the timestamps. The name of a new or renamed file lives in its folder and needs
    // SyncFolder.
    Status Sync() override {
        if (::fdatasync(m_fd) != 0) {
            return Failed(Fault::kWriteFailed, m_name, QStringLiteral(": sync failed: "));
        }
        return Status::Ok();
    }

    Status LockRange(int64_t offset, int64_t length, LockKind kind) override {
        // An exclusive lock needs a descriptor open for writing; the system refuses F_WRLCK on one
        // opened with kReadOnly.
        return Fcntl(offset, length, kind == LockKind::kShared ? F_RDLCK : F_WRLCK);
    }
    Status UnlockRange(int64_t offset, int64_t length) override {
        return Fcntl(offset, length, F_UNLCK);
    }

    Status LockWhole(LockKind kind) override {
        // LOCK_NB makes a conflict return at once as Locked instead of waiting, so any retry is up
        // to the caller.
        const int op = (kind == LockKind::kShared ? LOCK_SH : LOCK_EX) | LOCK_NB;
        if (::flock(m_fd, op) != 0) {
            if (errno == EWOULDBLOCK) {
                return Status::Locked(m_name + QStringLiteral(": in use by another program"))
                    .With({.fault = Fault::kFileInUse, .file = m_name});
            }
            return Failed(Fault::kReadFailed, m_name, QStringLiteral(": lock failed: "));
        }
        return Status::Ok();
    }
    Status UnlockWhole() override {
        ::flock(m_fd, LOCK_UN);
        return Status::Ok();
    }

private:
    // Sets or clears a lock on a byte range without waiting. Open-file-description locks conflict
    // between two opens of the same file even inside one process, and closing one of them leaves
    // the locks of the other alone; classic POSIX record locks do neither. A length of 0 reaches
    // to the end of the file, however far it grows.
    Status Fcntl(int64_t offset, int64_t length, short type) {
        struct flock fl {};
        fl.l_type = type;
        fl.l_whence = SEEK_SET;
        fl.l_start = offset;
        fl.l_len = length;
        fl.l_pid = 0;  // required for open-file-description locks
        while (::fcntl(m_fd, F_OFD_SETLK, &fl) != 0) {
            if (errno == EINTR) continue;
            // Either errno may stand for a conflicting lock, so both become Locked, which callers
            // can tell from a real I/O failure.
            if (errno == EAGAIN || errno == EACCES) {
                return Status::Locked(m_name + QStringLiteral(": locked by another user"))
                    .With({.fault = Fault::kRecordInUse, .file = m_name});
            }
            return Failed(Fault::kReadFailed, m_name, QStringLiteral(": lock failed: "));
        }
        return Status::Ok();
    }

    QString m_name;
    int m_fd;
};

// A file held in memory. The bytes are shared with whoever else holds the pointer, so they outlive
// this object, and a second MemFile on the same array sees its writes. Locks succeed without
// recording anything and so exclude nobody.
class MemFile final : public File {
public:
    MemFile(QString name, std::shared_ptr<QByteArray> contents)
        : m_name(std::move(name)), m_data(std::move(contents)) {}

    QString name() const override { return m_name; }
    Status ReadAt(int64_t offset, int64_t size, QByteArray* out) override {
        // At or past the end gives an empty buffer and Ok, like a PosixFile read there; mid()
        // below shortens a read that crosses the end.
        if (offset >= m_data->size()) {
            out->clear();
            return Status::Ok();
        }
        *out = m_data->mid(offset, size);
        return Status::Ok();
    }
    Status WriteAt(int64_t offset, const char* data, int64_t size) override {
        // A write past the end fills the gap with zeros, as a disk file would. With 10 bytes held,
        // writing 4 at offset 20 grows the array to 24 and leaves bytes 10 to 19 zero.
        if (offset + size > m_data->size()) m_data->resize(offset + size, '\0');
        std::memcpy(m_data->data() + offset, data, size);
        return Status::Ok();
    }
    Result<int64_t> Size() override { return int64_t(m_data->size()); }
    Status Truncate(int64_t size) override {
        m_data->resize(size, '\0');
        return Status::Ok();
    }
    Status Sync() override { return Status::Ok(); }
    Status LockRange(int64_t, int64_t, LockKind) override { return Status::Ok(); }
    Status UnlockRange(int64_t, int64_t) override { return Status::Ok(); }
    Status LockWhole(LockKind) override { return Status::Ok(); }
    Status UnlockWhole() override { return Status::Ok(); }

private:
    QString m_name;
    std::shared_ptr<QByteArray> m_data;
};

// Makes one chosen write fail and passes everything else on, including the writes after it. This
// differs from CrashingFile, which stays dead once it has failed.
class FaultyFile final : public File {
public:
    FaultyFile(std::unique_ptr<File> base, int failAt, bool shorten)
        : m_base(std::move(base)), m_failAt(failAt), m_shorten(shorten) {}

    QString name() const override { return m_base->name(); }
    Status ReadAt(int64_t o, int64_t s, QByteArray* out) override { return m_base->ReadAt(o, s, out); }
    Status WriteAt(int64_t offset, const char* data, int64_t size) override {
        // Counted before comparing, so failAt is 1-based: 1 fails the first write, and 0 fails
        // none.
        if (++m_writes == m_failAt) {
            // Imitates a torn write: of 7 bytes the first 3 reach the file. A single byte cannot
            // be halved, so nothing is written then. The outcome of the half is dropped because
            // the caller gets an error either way.
            if (m_shorten && size > 1) {
                Status half = m_base->WriteAt(offset, data, size / 2);
                (void)half;
            }
            return Status::IoError(name() + QStringLiteral(": write failed (injected)"))
                .With({.fault = Fault::kWriteFailed, .file = name(), .sysError = EIO});
        }
        return m_base->WriteAt(offset, data, size);
    }
    Result<int64_t> Size() override { return m_base->Size(); }
    Status Truncate(int64_t s) override { return m_base->Truncate(s); }
    Status Sync() override { return m_base->Sync(); }
    Status LockRange(int64_t o, int64_t l, LockKind k) override { return m_base->LockRange(o, l, k); }
    Status UnlockRange(int64_t o, int64_t l) override { return m_base->UnlockRange(o, l); }
    Status LockWhole(LockKind k) override { return m_base->LockWhole(k); }
    Status UnlockWhole() override { return m_base->UnlockWhole(); }

private:
    std::unique_ptr<File> m_base;
    int m_failAt;
    bool m_shorten;
    int m_writes = 0;
};

// Counts calls on the interface, not system calls: a ReadAt that needs several preads adds one. A
// call is counted before it is forwarded, so failed ones are included.
class CountingFile final : public File {
public:
    CountingFile(std::unique_ptr<File> base, std::shared_ptr<FileCallCounts> counts)
        : m_base(std::move(base)), m_counts(std::move(counts)) {}

    QString name() const override { return m_base->name(); }
    Status ReadAt(int64_t o, int64_t s, QByteArray* out) override {
        ++m_counts->reads;
        return m_base->ReadAt(o, s, out);
    }
    Status WriteAt(int64_t offset, const char* data, int64_t size) override {
        ++m_counts->writes;
        return m_base->WriteAt(offset, data, size);
    }
    Result<int64_t> Size() override {
        ++m_counts->sizes;
        return m_base->Size();
    }
    Status Truncate(int64_t s) override {
        ++m_counts->others;
        return m_base->Truncate(s);
    }
    Status Sync() override {
        ++m_counts->others;
        return m_base->Sync();
    }
    Status LockRange(int64_t o, int64_t l, LockKind k) override {
        ++m_counts->locks;
        return m_base->LockRange(o, l, k);
    }
    Status UnlockRange(int64_t o, int64_t l) override {
        ++m_counts->locks;
        return m_base->UnlockRange(o, l);
    }
    Status LockWhole(LockKind k) override {
        ++m_counts->locks;
        return m_base->LockWhole(k);
    }
    Status UnlockWhole() override {
        ++m_counts->locks;
        return m_base->UnlockWhole();
    }

private:
    std::unique_ptr<File> m_base;
    std::shared_ptr<FileCallCounts> m_counts;
};

// Holds the counter for files opened from now on; null means no counting. Open files keep their
// own pointer, so replacing this one does not redirect them.
std::shared_ptr<FileCallCounts>& CallCounter() {
    static std::shared_ptr<FileCallCounts> counter;
    return counter;
}

// Imitates a program that dies, or a disk that fills up, after a number of writes. The budget is
// shared by the files opened under it, so the count runs across them in the order of their writes.
// Above 0 it is the number of writes left, at 0 the next write is the one that breaks, and below 0
// the crash has happened. Reads, sizes and locks go on working in every state.
class CrashingFile final : public File {
public:
    CrashingFile(std::unique_ptr<File> base, std::shared_ptr<WriteBudget> budget)
        : m_base(std::move(base)), m_budget(std::move(budget)) {}

    QString name() const override { return m_base->name(); }
    Status ReadAt(int64_t o, int64_t s, QByteArray* out) override { return m_base->ReadAt(o, s, out); }
    Status WriteAt(int64_t offset, const char* data, int64_t size) override {
        if (m_budget->writes > 0) {
            --m_budget->writes;
            return m_base->WriteAt(offset, data, size);
        }
        if (m_budget->diskFull) {
            // Held at 0 rather than below, because Truncate and Sync take a negative count for a
            // crash, and a full disk still allows both.
            m_budget->writes = 0;
            auto have = m_base->Size();
            // Overwriting existing bytes needs no new space, so only growth is refused. In a
            // 100-byte file, 10 bytes at offset 90 are written, while 10 at offset 95 fail as a
            // whole with ENOSPC.
            if (have.ok() && offset + size <= *have) return m_base->WriteAt(offset, data, size);
            return Status::IoError(name() +
                                   QStringLiteral(": write failed: No space left on device"))
                .With({.fault = Fault::kWriteFailed, .file = name(), .sysError = ENOSPC});
        }
        // Only the write that meets exactly 0 is torn; setting -1 below makes later ones write
        // nothing. With a budget of 2, two writes pass, the third leaves its first half, and the
        // fourth leaves no trace.
        if (m_budget->writes == 0 && size > 1) (void)m_base->WriteAt(offset, data, size / 2);
        m_budget->writes = -1;
        return Dead();
    }
    Result<int64_t> Size() override { return m_base->Size(); }
    Status Truncate(int64_t s) override { return m_budget->writes < 0 ? Dead() : m_base->Truncate(s); }
    Status Sync() override { return m_budget->writes < 0 ? Dead() : m_base->Sync(); }
    Status LockRange(int64_t o, int64_t l, LockKind k) override { return m_base->LockRange(o, l, k); }
    Status UnlockRange(int64_t o, int64_t l) override { return m_base->UnlockRange(o, l); }
    Status LockWhole(LockKind k) override { return m_base->LockWhole(k); }
    Status UnlockWhole() override { return m_base->UnlockWhole(); }

private:
    Status Dead() const {
        return Status::IoError(name() + QStringLiteral(": crashed (injected)"))
            .With({.fault = Fault::kWriteFailed, .file = name(), .sysError = EIO});
    }

    std::unique_ptr<File> m_base;
    std::shared_ptr<WriteBudget> m_budget;
};

std::shared_ptr<WriteBudget>& CrashBudget() {
    static std::shared_ptr<WriteBudget> budget;
    return budget;
}

}  // namespace

Result<std::unique_ptr<File>> OpenPosixFile(const QString& path, OpenMode mode,
                                            bool followLinks) {
    int flags = O_CLOEXEC;
    // With O_NOFOLLOW the open fails when the last part of the path is a link; links among the
    // folders before it are still followed.
    if (!followLinks) flags |= O_NOFOLLOW;
    switch (mode) {
        case OpenMode::kReadOnly: flags |= O_RDONLY; break;
        case OpenMode::kReadWrite: flags |= O_RDWR; break;
        // O_TRUNC empties an existing file during the open itself, before the caller can lock it;
        // kOpenOrCreate keeps its contents.
        case OpenMode::kCreate: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
        case OpenMode::kOpenOrCreate: flags |= O_RDWR | O_CREAT; break;
    }
    const QByteArray native = path.toLocal8Bit();
    // Reads leave the access time alone: shared readers read a record per system call, and
    // the time update is a good part of each. Only the owner may ask for it; others open as
    // usual.
    int fd = ::open(native.constData(), flags | O_NOATIME, 0664);
    // Without ownership O_NOATIME is refused with EPERM, so the open is tried again without it.
    // The 0664 matters only when a file is created, and the process umask is taken off it.
    if (fd < 0 && errno == EPERM) fd = ::open(native.constData(), flags, 0664);
    if (fd < 0) {
        if (errno == ENOENT) {
            return Status::NotFound(path + QStringLiteral(": file not found"))
                .With({.fault = Fault::kFileNotFound, .file = path});
        }
        return Failed(Fault::kCannotOpen, path, QStringLiteral(": cannot open: "));
    }
    std::unique_ptr<File> file(new PosixFile(path, fd));
    // The crash layer goes inside and the counter outside, so calls that the simulated crash
    // refuses are still counted.
    if (CrashBudget()) file = std::make_unique<CrashingFile>(std::move(file), CrashBudget());
    if (CallCounter()) return NewCountingFile(std::move(file), CallCounter());
    return file;
}

std::unique_ptr<File> NewMemFile(QString name, std::shared_ptr<QByteArray> contents) {
    return std::make_unique<MemFile>(std::move(name), std::move(contents));
}

std::unique_ptr<File> NewFaultyFile(std::unique_ptr<File> base, int failAt, bool shorten) {
    return std::make_unique<FaultyFile>(std::move(base), failAt, shorten);
}

std::unique_ptr<File> NewCountingFile(std::unique_ptr<File> base,
                                      std::shared_ptr<FileCallCounts> counts) {
    return std::make_unique<CountingFile>(std::move(base), std::move(counts));
}

void CountFileCalls(std::shared_ptr<FileCallCounts> counts) { CallCounter() = std::move(counts); }

void CrashAfterWrites(std::shared_ptr<WriteBudget> budget) { CrashBudget() = std::move(budget); }

Status RenameFile(const QString& from, const QString& to) {
    // A rename uses up one write of the budget, which lets a crash fall between a write and the
    // rename after it. With 1 left the rename passes and the next write is torn; with 0 left the
    // rename fails and moves nothing, as a rename has no halfway state. A simulated full disk
    // neither counts nor stops renames.
    if (const std::shared_ptr<WriteBudget>& budget = CrashBudget(); budget && !budget->diskFull) {
        if (budget->writes <= 0) {
            budget->writes = -1;
            return Status::IoError(from + QStringLiteral(": crashed (injected)"))
                .With({.fault = Fault::kWriteFailed, .file = from, .sysError = EIO});
        }
        --budget->writes;
    }
    // Replaces an existing target in one step, so others see either the old file or the new one.
    // The change survives a power loss only once the folder is synced.
    if (std::rename(from.toLocal8Bit().constData(), to.toLocal8Bit().constData()) != 0) {
        const int sysError = errno;
        return Status::IoError(from + QStringLiteral(": cannot rename to ") + to +
                               QStringLiteral(": ") + ErrnoText())
            .With({.fault = Fault::kCannotRename, .file = from, .sysError = sysError, .other = to});
    }
    return Status::Ok();
}

Status RemoveFile(const QString& path) {
    // Removing costs nothing from the budget and is refused only after the crash, so at 0 it still
    // goes through.
    if (const std::shared_ptr<WriteBudget>& budget = CrashBudget(); budget && budget->writes < 0) {
        return Status::IoError(path + QStringLiteral(": crashed (injected)"))
            .With({.fault = Fault::kWriteFailed, .file = path, .sysError = EIO});
    }
    // A file that is already gone counts as removed, so a cleanup can be repeated.
    if (std::remove(path.toLocal8Bit().constData()) != 0 && errno != ENOENT) {
        return Failed(Fault::kCannotRemove, path, QStringLiteral(": cannot remove: "));
    }
    return Status::Ok();
}

// Flushes the folder's own entries, which makes earlier creations, renames and removals in it
// durable; syncing the files alone does not promise that.
Status SyncFolder(const QString& path) {
    const QByteArray native = path.toLocal8Bit();
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Failed(Fault::kCannotOpen, path, QStringLiteral(": cannot open folder: "));
    // A crashed program syncs nothing more.
    const bool dead = CrashBudget() && !CrashBudget()->diskFull && CrashBudget()->writes < 0;
    // After a simulated crash the fsync is skipped, but control still runs on to the close so that
    // the descriptor is not leaked.
    const int rc = dead ? -1 : ::fsync(fd);
    // The errno and its text are taken before close, which may overwrite errno.
    const int sysError = rc != 0 && !dead ? errno : 0;
    const QString fault = rc != 0 && !dead ? ErrnoText() : QString();
    ::close(fd);
    if (dead)
        return Status::IoError(path + QStringLiteral(": crashed (injected)"))
            .With({.fault = Fault::kWriteFailed, .file = path, .sysError = EIO});
    if (rc != 0) {
        return Status::IoError(path + QStringLiteral(": sync failed: ") + fault)
            .With({.fault = Fault::kWriteFailed, .file = path, .sysError = sysError});
    }
    return Status::Ok();
}

}  // namespace core
