/*
 * Shrinks a table file in three ways: copying chosen records into a new file that replaces the old
 * one, cutting off an incomplete last record, or emptying the table. The methods that change the
 * file refuse a shared or read-only table. They work on the file itself, so pending changes are
 * flushed or dropped first. On success they bring m_count and m_onDisk into line with what the
 * file now holds and invalidate the cache.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>

#include <QDate>

#include "platform/xbase/dbf_table.h"

// Pack and zap: the operations that shrink a table.
namespace xbase {
namespace {

// Bounds one read of the copy, unless a single record is longer. With 100-byte records, 1048576 /
// 100 gives 10485 records per read.
constexpr int64_t kCopyChunkBytes = 1 << 20;

}  // namespace

// keep[i] decides about record i + 1, and records beyond the end of `keep` are dropped. The copy
// is built beside the table and takes its name only once complete, so a failure before the rename
// leaves the old file in place and m_file still open on it.
core::Status DbfTable::Rewrite(const std::vector<bool>& keep) {
    if (m_shared || m_readOnly || m_path.isEmpty()) {
        return core::Status::InvalidArgument(fileName() +
                                             QStringLiteral(": needs an exclusive open"));
    }
    // The copy loop reads records back from the file, so changes held in memory must be written
    // first.
    core::Status st = Flush();
    if (!st.ok()) return st;
    const QString tmpPath = m_path + QStringLiteral(".pack");
    auto out = core::OpenPosixFile(tmpPath, core::OpenMode::kCreate);
    if (!out.ok()) return out.status();
    // Lock the new file before it takes the table's name, so no one opens it in between.
    st = (*out)->LockWhole(core::LockKind::kExclusive);
    if (!st.ok()) return st;

    const int64_t len = m_header.recordLength;
    int64_t kept = 0;
    QByteArray chunk;
    QByteArray buffer;
    int64_t writeAt = m_header.headerLength;
    const int64_t perChunk = std::max<int64_t>(1, kCopyChunkBytes / len);
    // Record numbers start at 1. With 25000 records and 10485 per chunk, the chunks start at 1,
    // 10486 and 20971, and the last one holds 25000 - 20971 + 1 = 4030.
    for (int64_t first = 1; first <= m_onDisk && st.ok(); first += perChunk) {
        const int64_t count = std::min(perChunk, m_onDisk - first + 1);
        st = m_file->ReadAt(RecordOffset(first), count * len, &chunk);
        // A short read means the file ends before the records it should hold, so the copy stops
        // instead of packing fewer than expected.
        if (st.ok() && chunk.size() < count * len) {
            st =
                core::Status::Corruption(fileName() + QStringLiteral(": records cut short"))
                    .With(
                        {.fault = core::Fault::kDamagedTable, .file = fileName(), .record = first});
        }
        buffer.resize(0);  // keeps the room of the last chunk for this one
        buffer.reserve(count * len);
        for (int64_t i = 0; st.ok() && i < count; ++i) {
            const int64_t recNo = first + i;
            if (size_t(recNo - 1) < keep.size() && keep[recNo - 1]) {
                buffer.append(chunk.constData() + i * len, len);
                ++kept;
            }
        }
        if (st.ok()) st = (*out)->WriteAt(writeAt, buffer);
        writeAt += buffer.size();
    }
    // Work on a copy, so that m_header keeps describing the old file until the rename has
    // succeeded.
    DbfHeader header = m_header;
    header.recordCount = uint32_t(kept);
    header.lastUpdate = QDate::currentDate();
    QByteArray head;
    st = st.ok() ? m_file->ReadAt(0, m_header.headerLength, &head) : st;
    if (st.ok()) {
        char block[8];
        EncodeDbfCountBlock(header, block);
        std::memcpy(head.data(), block, 8);  // keep the other engine's header bytes as they were
        st = (*out)->WriteAt(0, head);
    }
    const char eof = kDbfEndOfFile;
    // writeAt now stands just past the last kept record: with a 97-byte header and 3 records of 20
    // bytes, the mark goes to offset 157.
    if (st.ok()) st = (*out)->WriteAt(writeAt, &eof, 1);
    // Sync before renaming, or a crash could leave the table's name on a file whose contents never
    // reached the disk.
    if (st.ok()) st = (*out)->Sync();
    if (st.ok() && !core::RenameFile(tmpPath, m_path).ok()) {
        st = core::Status::IoError(fileName() + QStringLiteral(": cannot replace the table"))
                 .With({.fault = core::Fault::kWriteFailed, .file = fileName()});
    }
    if (!st.ok()) {
        out->reset();
        (void)core::RemoveFile(tmpPath);
        return st;
    }
    // The old handle refers to the replaced file. The new one brings its exclusive lock with it.
    m_file = std::move(*out);
    m_header.recordCount = uint32_t(kept);
    m_count = m_onDisk = kept;
    // Packing renumbers the records, so anything cached under the old numbers is stale.
    InvalidateCache();
    return core::Status::Ok();
}

// Divides what follows the header by the record length and returns the remainder. With a 97-byte
// header, 20-byte records and a size of 162, the body is 65 bytes and 5 are left over.
core::Result<int64_t> DbfTable::PartialRecordBytes() {
    auto size = m_file->Size();
    if (!size.ok()) return size.status();
    const int64_t len = m_header.recordLength;
    const int64_t body = *size - m_header.headerLength;
    if (body <= 0 || len <= 0) return int64_t(0);
    const int64_t rest = body % len;
    // A single spare byte may be just the end mark, which is no partial record; any other value
    // counts as one.
    if (rest == 1) {
        QByteArray last;
        core::Status st = m_file->ReadAt(*size - 1, 1, &last);
        if (!st.ok()) return st;
        if (last.size() == 1 && last[0] == kDbfEndOfFile) return int64_t(0);
    }
    return rest;
}

// Returns the number of bytes cut, or 0 when the file already ended on a whole record.
core::Result<int64_t> DbfTable::CutPartialRecord() {
    if (m_shared || m_readOnly) {
        return core::Status::InvalidArgument(fileName() +
                                             QStringLiteral(": needs an exclusive open"));
    }
    core::Status st = Flush();
    if (!st.ok()) return st;
    // Measured after the flush, since writing pending changes can alter the file's size.
    auto rest = PartialRecordBytes();
    if (!rest.ok() || *rest == 0) return rest;
    auto size = m_file->Size();
    if (!size.ok()) return size.status();
    // Cut first: a crash before the mark is written leaves whole records without one, which
    // every reader takes.
    const int64_t end = *size - *rest;
    const int64_t whole = (end - m_header.headerLength) / m_header.recordLength;
    st = m_file->Truncate(end);
    const char eof = kDbfEndOfFile;
    if (st.ok()) st = m_file->WriteAt(end, &eof, 1);
    // The count is only ever lowered here: whole records beyond m_onDisk are not taken in.
    if (st.ok() && m_onDisk > whole) m_onDisk = whole;
    if (st.ok() && int64_t(m_header.recordCount) > m_onDisk) st = WriteCountBlock();
    m_count = m_onDisk;
    InvalidateCache();
    if (!st.ok()) return st;
    return rest;
}

// Pending changes are discarded, not flushed, since no record survives.
core::Status DbfTable::Zap() {
    if (m_shared || m_readOnly) {
        return core::Status::InvalidArgument(fileName() +
                                             QStringLiteral(": needs an exclusive open"));
    }
    m_pending.clear();
    DropChunks();
    m_count = m_onDisk = 0;
    // Write the zero count before cutting: a crash in between leaves unused bytes, not a header
    // that promises records already gone.
    core::Status st = WriteCountBlock();
    if (st.ok()) st = m_file->Truncate(m_header.headerLength);
    const char eof = kDbfEndOfFile;
    if (st.ok()) st = m_file->WriteAt(m_header.headerLength, &eof, 1);
    InvalidateCache();
    return st;
}

}  // namespace xbase
