#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QByteArray>
#include <QString>

#include "platform/core/file.h"
#include "platform/core/function_ref.h"
#include "platform/core/status.h"
#include "platform/xbase/dbf_header.h"
#include "platform/xbase/memo_file.h"

// One open DBF file with its FPT memo: records by number, appends, the header's record
// count, and the lock layout of FoxPro-compatible engines. No cursor; DbServer has that.
//
// Write order (each step is one write, in this order):
//   1. memo data, then the memo file's next-free pointer;
//   2. the whole record (an appended one followed by the end-of-file mark);
//   3. the header's record count (appends only).
// So a process killed at any point leaves a table whose header counts only whole records.
//
// Locks (Linux open-file-description locks, so they hold between processes and between two
// opens in one process), at the offsets FoxPro-compatible engines use:
//   table with a production index (header byte 28 bit 0):
//     record n: 0x7FFFFFFE - n; file: 0x77FFFFFF, length 0x07FFFFFF; header: 0x7FFFFFFE
//   otherwise:
//     record n: 0x40000000 + header length + (n - 1) * record length;
//     file: 0x40000001, length 0x3FFFFFFD; header: 0x40000000
// plus a whole-file flock per open: shared for a shared open, exclusive for an exclusive one.
namespace xbase {

class DbfTable {
public:
    // Opens the table file at `path` (already resolved) and, when it has memo fields, the
    // memo file `memoPath`. Takes the whole-file locks; kLocked when another open conflicts.
    static core::Result<std::unique_ptr<DbfTable>> Open(const QString& path,
                                                        const QString& memoPath, bool shared,
                                                        bool readOnly);
    // Over files already open (tests; no whole-file locks are taken).
    static core::Result<std::unique_ptr<DbfTable>> OpenFiles(std::unique_ptr<core::File> dbf,
                                                             std::unique_ptr<core::File> memo,
                                                             bool shared, bool readOnly);
    ~DbfTable();

    const DbfHeader& header() const { return m_header; }
    const std::vector<DbfField>& fields() const { return m_header.fields; }
    int recordLength() const { return m_header.recordLength; }
    QString fileName() const { return m_path.isEmpty() ? m_file->name() : m_path; }
    const QString& path() const { return m_path; }
    bool shared() const { return m_shared; }
    bool readOnly() const { return m_readOnly; }
    bool hasProductionIndex() const { return m_header.flags & kDbfFlagProductionIndex; }

    // The record count as last read or written (appends not yet on disk included).
    int64_t recordCount() const { return m_count; }
    // Re-reads the header's record count (shared opens; another program may have appended).
    core::Status RefreshHeader();

    // Copies record `recNo` (1..recordCount) into `dst` (recordLength bytes). Served from a
    // read-ahead buffer unless `fresh`, which reads the disk (after a lock).
    core::Status ReadRecord(int64_t recNo, char* dst, bool fresh);
    // Shows every record, in record order, to `visit` (its number and recordLength bytes,
    // valid during the call) as ReadRecord would give it, straight from the chunk of the file
    // it was read with: a walk over the whole table (an index build) without a copy or a
    // lookup per record. Stops at the first error `visit` returns. `visit` must not change
    // the table.
    core::Status ForEachRecord(
        core::FunctionRef<core::Status(int64_t recNo, const char* record)> visit);
    // As ForEachRecord, a run of records in one call: `count` records of recordLength bytes
    // each at `records`, the first numbered `first`.
    core::Status ForEachRun(
        core::FunctionRef<core::Status(int64_t first, const char* records, int64_t count)> visit);
    // Writes record `recNo` whole: at once when shared; exclusive opens keep it in the
    // record cache until Flush.
    core::Status WriteRecord(int64_t recNo, const char* src);
    // Adds a record and returns its number. Exclusive opens collect appends and write them
    // in batches (Flush writes the rest). Shared opens write it at once under the header
    // lock, after re-reading the count: the record with its end-of-file mark, then the
    // count; with `keepLocked` the new record is locked before the header lock goes.
    core::Result<int64_t> AppendRecord(const char* src, bool keepLocked = true);
    // Writes changed records and collected appends, then the header's record count.
    core::Status Flush();
    // Drops the read-ahead buffer (shared opens: other programs may have written).
    void InvalidateCache();

    MemoFile* memo() { return m_memo.get(); }
    // The table file itself, for writes planned elsewhere (a transaction's journal); after
    // them the caller drops the caches (InvalidateCache, RefreshHeader).
    core::File* file() { return m_file.get(); }
    int64_t RecordOffsetOf(int64_t recNo) const { return RecordOffset(recNo); }

    core::Status LockRecord(int64_t recNo);
    core::Status UnlockRecord(int64_t recNo);
    core::Status LockFile();
    core::Status UnlockFile();
    // The append lock; retried briefly since others hold it only across one append.
    core::Status LockHeader();
    core::Status UnlockHeader();

    // Sets or clears header byte 28 bit 0 (the table has a production index).
    core::Status SetProductionIndexFlag(bool on);

    // Keeps the records for which keep[recNo - 1] is true, through a new file renamed over
    // the old one, so a crash leaves the old table or the new one. REQUIRES: an exclusive
    // open by path.
    core::Status Rewrite(const std::vector<bool>& keep);
    // The bytes of a record a failed write left partly written at the end of the file (the
    // file not a whole number of records past the header, a last end-of-file mark aside).
    core::Result<int64_t> PartialRecordBytes();
    // Cuts off a record a failed write left partly written at the end of the file, and
    // lowers a count that included it. Returns the bytes cut (0: nothing to cut).
    // REQUIRES: an exclusive open.
    core::Result<int64_t> CutPartialRecord();
    // Removes every record: the count goes to 0 first, then the file is cut.
    // REQUIRES: an exclusive open.
    core::Status Zap();

    // Closes the files (writing collected appends first).
    core::Status Close();

private:
    DbfTable() = default;
    core::Status Init();
    core::Status WriteCountBlock();
    // Under the append lock: the count another program may have moved. One read of the
    // count when it is the one this table knows (its records are on disk: read or written
    // here); the whole header and the file's size otherwise.
    core::Status RefreshCountForAppend();
    int64_t RecordOffset(int64_t recNo) const {
        return m_header.headerLength + (recNo - 1) * int64_t(m_header.recordLength);
    }
    int64_t RecordLockOffset(int64_t recNo) const;
    // The file ends inside record `recNo`.
    core::Status RecordCutShort(int64_t recNo) const;

    QString m_path;
    std::unique_ptr<core::File> m_file;
    std::unique_ptr<MemoFile> m_memo;
    DbfHeader m_header;
    bool m_shared = true;
    bool m_readOnly = false;
    int64_t m_count = 0;         // records, collected appends included
    int64_t m_onDisk = 0;        // records whose bytes and count are on disk

    std::vector<char> m_pending;  // collected appends: records m_onDisk + 1 .. m_count
    std::vector<char> m_appendBuffer;  // shared appends: the record and end-of-file mark
    QByteArray m_countBytes;           // shared appends: the count read again

    // Exclusive opens: nobody else reads or writes the file, so whole chunks of records
    // stay cached, and changed records are written back a chunk at a time by Flush.
    struct Chunk {
        QByteArray data;
        int64_t records = 0;
        bool dirty = false;
    };
    core::Result<Chunk*> LoadChunk(int64_t recNo, int64_t* at);
    core::Status WriteChunks();
    // Keeps `count` records just written from `records`, the first numbered `first`, in the
    // chunks, where they continue what a chunk holds (exclusive opens).
    void KeepAppended(int64_t first, const char* records, int64_t count);
    // Forgets every chunk (changes included), handing the buffers back (buffer_pool.h).
    void DropChunks();
    std::vector<Chunk> m_chunks;
    int64_t m_chunkBytes = 0;
    bool m_dirtyChunks = false;

    QByteArray m_cache;          // read-ahead: records m_cacheFirst .. + m_cacheCount - 1
    int64_t m_cacheFirst = 0;
    int64_t m_cacheCount = 0;
    int64_t m_lastRead = -1;
};

// Takes an exclusive range lock held briefly by others (append, memo allocation), retrying
// for up to about two seconds.
core::Status LockBriefly(core::File* file, int64_t offset, int64_t length);

}  // namespace xbase
