/*
 * Reads, changes and appends the fixed-length records of one DBF file while tracking how much of
 * it has been written. Opening locks the file, decodes the header and sets two counts: m_onDisk
 * for records in the file, and m_count, which adds the appends still waiting in m_pending. An
 * exclusive open works on cached chunks of records, and Flush writes the changed chunks, then
 * m_pending, then the header's count. A shared open writes records straight to the file and
 * appends under the header lock, after checking the count there. Record, file and header locks are
 * byte ranges whose place depends on the production index flag.
 */
#include "platform/xbase/dbf_table.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "platform/core/bytes.h"
#include "platform/xbase/buffer_pool.h"

namespace xbase {
namespace {

// Divided by the record length, this gives the records per chunk, at least one. With 100-byte
// records a chunk holds 65536 / 100 = 655 of them. The methods that use chunks repeat this
// division and must agree on it, or a record number would lead to the wrong chunk.
constexpr int64_t kReadAheadBytes = 64 * 1024;
constexpr int64_t kAppendBatchBytes = 256 * 1024;
constexpr int64_t kChunkCacheLimit = 64 * 1024 * 1024;

// With a production index, record locks count down from this byte and the byte itself is the
// header lock. The file lock covers 0x77FFFFFF to 0x7FFFFFFD, so it includes record 1 at
// 0x7FFFFFFD and stops one byte short of the header lock.
constexpr int64_t kIndexedRecordBase = 0x7FFFFFFE;
constexpr int64_t kIndexedFileLock = 0x77FFFFFF;
constexpr int64_t kIndexedFileLockLength = 0x07FFFFFF;
// Without a production index, record locks count up from here, and this byte is the header lock.
// The file lock starts one byte later, so holding it does not block an append's header lock.
constexpr int64_t kPlainBase = 0x40000000;
constexpr int64_t kPlainFileLock = 0x40000001;
constexpr int64_t kPlainFileLockLength = 0x3FFFFFFD;

// Today's date for the header. Asking Qt for it looks at the time zone files each time (a
// system call per append); the date changes only at midnight, so it is kept until then (or
// until the clock goes back).
QDate Today() {
    static thread_local QDate day;
    static thread_local int64_t since = 0;
    static thread_local int64_t until = 0;
    const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    // The day starts out invalid, so the first call on a thread fills it. The three values are per
    // thread and need no lock.
    if (!day.isValid() || now < since || now >= until) {
        const QDateTime at = QDateTime::currentDateTime();
        day = at.date();
        since = at.toSecsSinceEpoch();
        // Local midnight is computed as a date and time rather than by adding 86400 seconds, so a
        // day of 23 or 25 hours still ends at the right moment.
        until = QDateTime(day.addDays(1), QTime(0, 0)).toSecsSinceEpoch();
    }
    return day;
}

}  // namespace

// Only a locked status is retried; any other error goes back at once. Attempts 0 to 2000 make 2001
// tries with 2000 sleeps of 1 ms between them, after which the caller gets the last locked status.
core::Status LockBriefly(core::File* file, int64_t offset, int64_t length) {
    for (int attempt = 0;; ++attempt) {
        core::Status st = file->LockRange(offset, length, core::LockKind::kExclusive);
        if (st.ok() || !st.IsLocked() || attempt >= 2000) return st;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

core::Result<std::unique_ptr<DbfTable>> DbfTable::Open(const QString& path,
                                                       const QString& memoPath, bool shared,
                                                       bool readOnly) {
    const auto mode = readOnly ? core::OpenMode::kReadOnly : core::OpenMode::kReadWrite;
    auto dbf = core::OpenPosixFile(path, mode);
    if (!dbf.ok()) return dbf.status();
    const auto whole = shared ? core::LockKind::kShared : core::LockKind::kExclusive;
    // Taken before the first read, so that a conflicting open is refused before anything from the
    // file is used.
    core::Status st = (*dbf)->LockWhole(whole);
    if (!st.ok()) return st;
    std::unique_ptr<core::File> memo;
    // The memo file is only needed when the header lists memo fields; peek cheaply.
    QByteArray first;
    st = (*dbf)->ReadAt(0, kDbfHeaderSize, &first);
    if (!st.ok()) return st;
    // Decides from the first byte alone: 0x83 has the high bit set and asks for a memo, 0x03 does
    // not. An empty file has no first byte to look at, and Init judges it later.
    const bool wantsMemo = !first.isEmpty() && (uint8_t(first[0]) == kDbfVersionFptMemo ||
                                                (uint8_t(first[0]) & 0x80) != 0 ||
                                                uint8_t(first[0]) == 0x30);
    // A missing memo file is not reported yet. The decoded header has the last word, so damage in
    // the table itself is reported first.
    if (wantsMemo && QFileInfo::exists(memoPath)) {
        auto m = core::OpenPosixFile(memoPath, mode);
        if (!m.ok()) return m.status();
        st = (*m)->LockWhole(whole);
        if (!st.ok()) return st;
        memo = std::move(*m);
    }
    auto table = OpenFiles(std::move(*dbf), std::move(memo), shared, readOnly);
    if (!table.ok()) return table.status();
    (*table)->m_path = path;
    // Reached with a memo field in the header and no memo opened. Returning destroys the table,
    // whose Close has nothing to write at this point.
    if ((*table)->m_header.HasMemo() && !(*table)->m_memo) {
        return core::Status::NotFound(memoPath + QStringLiteral(": memo file not found"))
            .With({.fault = core::Fault::kMemoNotFound, .file = path, .other = memoPath});
    }
    return table;
}

// Takes ownership of both files. Unlike Open, it accepts a header with memo fields and a null
// `memo`; the table then has no memo object. A memo passed for a table without memo fields is let
// go on return.
core::Result<std::unique_ptr<DbfTable>> DbfTable::OpenFiles(std::unique_ptr<core::File> dbf,
                                                            std::unique_ptr<core::File> memo,
                                                            bool shared, bool readOnly) {
    std::unique_ptr<DbfTable> t(new DbfTable());
    t->m_file = std::move(dbf);
    t->m_shared = shared;
    t->m_readOnly = readOnly;
    // If Init fails, the destructor still runs Close on the half-built table. That works because
    // no chunk is dirty and m_pending is empty, so Flush returns before it needs the header.
    core::Status st = t->Init();
    if (!st.ok()) return st;
    if (memo && t->m_header.HasMemo()) {
        auto m = MemoFile::Open(std::move(memo));
        if (!m.ok()) return m.status();
        t->m_memo = std::move(*m);
    }
    return t;
}

// The status is lost here, so a caller that must know whether the last changes were written calls
// Close itself first. The second Close then finds no file and does nothing.
DbfTable::~DbfTable() { (void)Close(); }

// The header's length is stored inside it, so it is read twice: a fixed-size start to learn the
// length, then the whole. The file size goes along so that both can be checked against it.
core::Status DbfTable::Init() {
    auto size = m_file->Size();
    if (!size.ok()) return size.status();
    QByteArray first;
    core::Status st = m_file->ReadAt(0, kDbfHeaderSize, &first);
    if (!st.ok()) return st;
    auto length = PeekDbfHeaderLength(first, *size, m_file->name());
    if (!length.ok()) return length.status();
    QByteArray bytes;
    st = m_file->ReadAt(0, *length, &bytes);
    if (!st.ok()) return st;
    auto header = DecodeDbfHeader(bytes, *size, m_file->name());
    if (!header.ok()) return header.status();
    m_header = std::move(*header);
    auto count = CheckedRecordCount(m_header, *size, m_file->name());
    if (!count.ok()) return count.status();
    m_count = m_onDisk = *count;
    return core::Status::Ok();
}

// Takes only the count and the flags from disk; fields and lengths stay as Init decoded them. With
// appends pending it must do nothing, since resetting m_count to the disk's figure would cut
// m_pending loose from its record numbers.
core::Status DbfTable::RefreshHeader() {
    if (!m_pending.empty()) return core::Status::Ok();  // exclusive: nobody else writes
    QByteArray first;
    core::Status st = m_file->ReadAt(0, kDbfHeaderSize, &first);
    if (!st.ok()) return st;
    auto size = m_file->Size();
    if (!size.ok()) return size.status();
    if (first.size() < kDbfHeaderSize) {
        return core::Status::Corruption(fileName() + QStringLiteral(": header cut short"))
            .With({.fault = core::Fault::kDamagedTable, .file = fileName()});
    }
    const auto* p = reinterpret_cast<const uint8_t*>(first.constData());
    const int64_t stated = core::LoadLe32(p + 4);
    // With a 200-byte header, 100-byte records and a 1350-byte file, this gives 1150 / 100 = 11,
    // so a stated count of 12 is lowered to 11. A file shorter than its header gives 0.
    const int64_t whole = std::max<int64_t>(0, (*size - m_header.headerLength) /
                                                   m_header.recordLength);
    // Shared writers may leave the count behind the records or a record half written: the
    // smaller figure holds only whole, counted records.
    m_count = m_onDisk = std::min(stated, whole);
    m_header.recordCount = uint32_t(m_count);
    m_header.flags = p[28];
    return core::Status::Ok();
}

void DbfTable::InvalidateCache() {
    m_cacheCount = 0;
    // No valid record number is next to -1, so the next shared read counts as a lone seek and
    // starts no read-ahead.
    m_lastRead = -1;
    if (m_dirtyChunks) return;  // changed records wait for Flush
    DropChunks();
}

void DbfTable::DropChunks() {
    for (Chunk& chunk : m_chunks) BufferPool::Give(std::move(chunk.data));
    m_chunks.clear();
    m_chunkBytes = 0;
    m_dirtyChunks = false;
}

// Splits the run at chunk bounds. With 655 records per chunk, ten records from 650 on become 650
// to 655 in chunk 0 and 656 to 659 in chunk 1. The chunks are not marked dirty, because the caller
// has already written these records.
void DbfTable::KeepAppended(int64_t first, const char* records, int64_t count) {
    const int64_t len = m_header.recordLength;
    const int64_t perChunk = std::max<int64_t>(1, kReadAheadBytes / len);
    while (count > 0) {
        const size_t index = size_t((first - 1) / perChunk);
        const int64_t at = first - 1 - int64_t(index) * perChunk;
        const int64_t take = std::min(count, perChunk - at);
        // Stopping early loses nothing: the records are on disk, and LoadChunk reads them when
        // asked.
        if (m_chunkBytes + take * len > kChunkCacheLimit) return;
        if (index >= m_chunks.size()) m_chunks.resize(index + 1);
        Chunk& chunk = m_chunks[index];
        // Only onto the records before them: a chunk not read, or read shorter, loads from
        // the disk when asked, as before. A new chunk only in a buffer a closed table or a
        // dropped cache handed back: fresh pages for records nobody may read again would
        // cost the appends more than reading them once costs a build.
        if (chunk.records == at) {
            if (chunk.records == 0 && !BufferPool::TakeHeld(perChunk * len, &chunk.data)) return;
            chunk.data.append(records, take * len);
            chunk.records += take;
            m_chunkBytes += take * len;
        }
        first += take;
        records += take * len;
        count -= take;
    }
}

core::Status DbfTable::RecordCutShort(int64_t recNo) const {
    return core::Status::Corruption(
               QStringLiteral("%1: damaged table: record %2 cut short").arg(fileName()).arg(recNo))
        .With({.fault = core::Fault::kDamagedTable, .file = fileName(), .record = recNo});
}

// Returns the chunk holding `recNo` and sets `at` to the record's place in it. With 655 per chunk,
// record 1400 is in chunk 2, which starts at 1311, so `at` is 89. REQUIRES: 1 <= recNo <=
// m_onDisk. The pointer holds only until m_chunks is next resized or cleared, which another
// LoadChunk may do.
core::Result<DbfTable::Chunk*> DbfTable::LoadChunk(int64_t recNo, int64_t* at) {
    const int64_t len = m_header.recordLength;
    const int64_t perChunk = std::max<int64_t>(1, kReadAheadBytes / len);
    const size_t index = size_t((recNo - 1) / perChunk);
    const int64_t first = int64_t(index) * perChunk + 1;
    *at = recNo - first;
    if (index < m_chunks.size() && *at < m_chunks[index].records) return &m_chunks[index];
    // Over the limit the whole cache goes, not single chunks. WriteChunks must come first: it
    // saves the changes and clears m_dirtyChunks, without which InvalidateCache would keep the
    // chunks. The check precedes the load, so the total can pass the limit by a chunk.
    if (m_chunkBytes > kChunkCacheLimit) {
        core::Status st = WriteChunks();
        if (!st.ok()) return st;
        InvalidateCache();
    }
    if (index >= m_chunks.size()) m_chunks.resize(index + 1);
    Chunk& chunk = m_chunks[index];
    // A chunk read while the table was shorter may lack records appended since; those
    // are on disk now (Flush), and the chunk holds no unwritten change past its end.
    const int64_t count = std::min(perChunk, m_onDisk - first + 1);
    // Read into a separate buffer, so a failed or short read leaves the chunk and its unwritten
    // changes as they were.
    QByteArray data = BufferPool::Take(perChunk * len);
    core::Status st = m_file->ReadAt(RecordOffset(first), count * len, &data);
    if (!st.ok()) {
        BufferPool::Give(std::move(data));
        return st;
    }
    if (data.size() < count * len) {
        BufferPool::Give(std::move(data));
        return RecordCutShort(recNo);
    }
    // The disk still has the old bytes of the changed records, so the chunk's own are laid over
    // the front. The chunk stays dirty and is later written whole.
    if (chunk.dirty) {  // keep the changed records, take the new ones from disk
        data.replace(0, chunk.data.size(), chunk.data);
    }
    // Only the growth is added, as a shorter version of this chunk may already be counted.
    m_chunkBytes += data.size() - chunk.data.size();
    BufferPool::Give(std::move(chunk.data));
    chunk.data = std::move(data);
    chunk.records = count;
    return &chunk;
}

// Writes each dirty chunk whole, even for one changed record. A chunk's flag is cleared right
// after its own write, so if a later one fails, the next call resumes with the chunks still dirty.
core::Status DbfTable::WriteChunks() {
    if (!m_dirtyChunks) return core::Status::Ok();
    const int64_t len = m_header.recordLength;
    const int64_t perChunk = std::max<int64_t>(1, kReadAheadBytes / len);
    for (size_t i = 0; i < m_chunks.size(); ++i) {
        Chunk& chunk = m_chunks[i];
        if (!chunk.dirty) continue;
        core::Status st = m_file->WriteAt(RecordOffset(int64_t(i) * perChunk + 1), chunk.data);
        if (!st.ok()) return st;
        chunk.dirty = false;
    }
    m_dirtyChunks = false;
    return core::Status::Ok();
}

// Joins three sources in record order: cached chunks, the file, and m_pending. A shared open skips
// the chunks and reads the file, where other programs' writes are.
core::Status DbfTable::ForEachRun(
    core::FunctionRef<core::Status(int64_t first, const char* records, int64_t count)> visit) {
    const int64_t len = m_header.recordLength;
    const int64_t perChunk = std::max<int64_t>(1, kReadAheadBytes / len);
    QByteArray span;
    for (int64_t rec = 1; rec <= m_onDisk;) {
        const char* records = nullptr;
        // Up to the end of the chunk the record is in, so cached runs and read ones meet at
        // chunk bounds.
        int64_t count = std::min(perChunk - (rec - 1) % perChunk, m_onDisk - rec + 1);
        const size_t index = size_t((rec - 1) / perChunk);
        const int64_t at = (rec - 1) % perChunk;
        if (!m_shared && index < m_chunks.size() && at < m_chunks[index].records) {
            // Cached (changes not yet written included): straight from the chunk.
            count = std::min(count, m_chunks[index].records - at);
            records = m_chunks[index].data.constData() + at * len;
        } else {
            // Read once through one buffer, not kept: a build walks the table once, and
            // caching it would take fresh pages for every record.
            if (auto s = m_file->ReadAt(RecordOffset(rec), count * len, &span); !s.ok()) return s;
            // Names the first record that is not whole: a run from record 1 that yields 250 bytes
            // of 100-byte records reports record 3.
            if (span.size() < count * len) {
                return RecordCutShort(rec + span.size() / len);
            }
            records = span.constData();
        }
        if (auto s = visit(rec, records, count); !s.ok()) return s;
        rec += count;
    }
    // The pending appends lie in one block, so this last run can be longer than a chunk.
    if (m_count > m_onDisk) return visit(m_onDisk + 1, m_pending.data(), m_count - m_onDisk);
    return core::Status::Ok();
}

core::Status DbfTable::ForEachRecord(
    core::FunctionRef<core::Status(int64_t recNo, const char* record)> visit) {
    const int64_t len = m_header.recordLength;
    return ForEachRun([&](int64_t first, const char* records, int64_t count) {
        for (int64_t i = 0; i < count; ++i) {
            if (auto s = visit(first + i, records + i * len); !s.ok()) return s;
        }
        return core::Status::Ok();
    });
}

// An exclusive open ignores `fresh`, as its chunks are newer than the disk. A shared open tries
// the read-ahead window, then the chunks, then the file, and uses m_lastRead to tell a walk from a
// seek.
core::Status DbfTable::ReadRecord(int64_t recNo, char* dst, bool fresh) {
    const int64_t len = m_header.recordLength;
    if (recNo < 1 || recNo > m_count) {
        return core::Status::OutOfRange(
                   QStringLiteral("%1: no record %2").arg(fileName()).arg(recNo))
            .With({.fault = core::Fault::kNoRecord, .file = fileName(), .record = recNo});
    }
    // With 500 records on disk, record 503 is the third pending one, at offset 2 * len.
    if (recNo > m_onDisk) {
        std::memcpy(dst, m_pending.data() + (recNo - m_onDisk - 1) * len, len);
        return core::Status::Ok();
    }
    if (!m_shared) {
        int64_t at = 0;
        auto chunk = LoadChunk(recNo, &at);
        if (!chunk.ok()) return chunk.status();
        std::memcpy(dst, (*chunk)->data.constData() + at * len, len);
        return core::Status::Ok();
    }
    if (!fresh && recNo >= m_cacheFirst && recNo < m_cacheFirst + m_cacheCount) {
        std::memcpy(dst, m_cache.constData() + (recNo - m_cacheFirst) * len, len);
        m_lastRead = recNo;
        return core::Status::Ok();
    }
    // A walk in index order jumps from record to record: from its second step on it reads
    // whole chunks and keeps them until the next fresh start (InvalidateCache), as a walk in
    // record order keeps its read-ahead. A lone jump (a seek) reads one record.
    if (!fresh && m_lastRead > 0) {
        const int64_t perChunk = std::max<int64_t>(1, kReadAheadBytes / len);
        const size_t index = size_t((recNo - 1) / perChunk);
        const bool cached = index < m_chunks.size() &&
                            recNo - 1 - int64_t(index) * perChunk < m_chunks[index].records;
        // A step to the next or previous record is left to the read-ahead below, unless a chunk
        // already has the record.
        if (cached || (recNo != m_lastRead + 1 && recNo != m_lastRead - 1)) {
            int64_t at = 0;
            auto chunk = LoadChunk(recNo, &at);
            if (!chunk.ok()) return chunk.status();
            std::memcpy(dst, (*chunk)->data.constData() + at * len, len);
            m_lastRead = recNo;
            return core::Status::Ok();
        }
    }
    // Read ahead only when the caller walks record by record.
    const int64_t span = std::max<int64_t>(1, kReadAheadBytes / len);
    int64_t first = recNo;
    int64_t count = 1;
    // Forward, the window starts at the record; backward, it ends there. After record 1000, with a
    // span of 655, reading 999 fetches 345 to 999. Near the start it shrinks: record 50 fetches 1
    // to 50.
    if (!fresh && recNo == m_lastRead + 1) {
        count = std::min(span, m_onDisk - recNo + 1);
    } else if (!fresh && recNo == m_lastRead - 1) {
        first = std::max<int64_t>(1, recNo - span + 1);
        count = recNo - first + 1;
    }
    core::Status st = m_file->ReadAt(RecordOffset(first), count * len, &m_cache);
    if (!st.ok()) {
        // The failed read may have changed m_cache, so the old window no longer describes its
        // bytes and must be emptied.
        InvalidateCache();
        return st;
    }
    if (m_cache.size() < count * len) {
        InvalidateCache();
        return RecordCutShort(recNo);
    }
    m_cacheFirst = first;
    m_cacheCount = count;
    m_lastRead = recNo;
    std::memcpy(dst, m_cache.constData() + (recNo - first) * len, len);
    return core::Status::Ok();
}

core::Status DbfTable::WriteRecord(int64_t recNo, const char* src) {
    const int64_t len = m_header.recordLength;
    if (m_readOnly) {
        return core::Status::InvalidArgument(fileName() + QStringLiteral(": opened read-only"))
            .With({.fault = core::Fault::kReadOnly, .file = fileName()});
    }
    if (recNo < 1 || recNo > m_count) {
        return core::Status::OutOfRange(
                   QStringLiteral("%1: no record %2").arg(fileName()).arg(recNo))
            .With({.fault = core::Fault::kNoRecord, .file = fileName(), .record = recNo});
    }
    // Changed in place; the record goes out with its batch.
    if (recNo > m_onDisk) {
        std::memcpy(m_pending.data() + (recNo - m_onDisk - 1) * len, src, len);
        return core::Status::Ok();
    }
    // Success here means only that the change is in memory. A write error shows up later, from
    // Flush, Close or a LoadChunk that has to empty the cache.
    if (!m_shared) {
        int64_t at = 0;
        auto chunk = LoadChunk(recNo, &at);
        if (!chunk.ok()) return chunk.status();
        std::memcpy((*chunk)->data.data() + at * len, src, len);
        (*chunk)->dirty = m_dirtyChunks = true;
        return core::Status::Ok();
    }
    // The file comes first, then both copies in memory are patched, so this table's later reads
    // see the new record and a failed write leaves the copies alone.
    core::Status st = m_file->WriteAt(RecordOffset(recNo), src, len);
    if (!st.ok()) return st;
    if (recNo >= m_cacheFirst && recNo < m_cacheFirst + m_cacheCount) {
        std::memcpy(m_cache.data() + (recNo - m_cacheFirst) * len, src, len);
    }
    const int64_t perChunk = std::max<int64_t>(1, kReadAheadBytes / len);
    const size_t index = size_t((recNo - 1) / perChunk);
    const int64_t at = recNo - 1 - int64_t(index) * perChunk;
    if (index < m_chunks.size() && at < m_chunks[index].records) {
        std::memcpy(m_chunks[index].data.data() + at * len, src, len);
    }
    return core::Status::Ok();
}

// Uses m_onDisk rather than m_count, so the header does not count records still in m_pending. The
// count sits in bytes 4 to 7, so one 8-byte write carries it together with the date.
core::Status DbfTable::WriteCountBlock() {
    m_header.recordCount = uint32_t(m_onDisk);
    m_header.lastUpdate = Today();
    char block[8];
    EncodeDbfCountBlock(m_header, block);
    return m_file->WriteAt(0, block, 8);
}

// REQUIRES: the header lock, or the count could move again before the append. A short read falls
// through to RefreshHeader, which reports the damaged header.
core::Status DbfTable::RefreshCountForAppend() {
    QByteArray& count = m_countBytes;
    core::Status st = m_file->ReadAt(4, 4, &count);
    if (!st.ok()) return st;
    if (count.size() == 4 &&
        core::LoadLe32(reinterpret_cast<const uint8_t*>(count.constData())) == m_onDisk) {
        return core::Status::Ok();
    }
    return RefreshHeader();
}

core::Result<int64_t> DbfTable::AppendRecord(const char* src, bool keepLocked) {
    const int64_t len = m_header.recordLength;
    if (m_readOnly) {
        return core::Status::InvalidArgument(fileName() + QStringLiteral(": opened read-only"))
            .With({.fault = core::Fault::kReadOnly, .file = fileName()});
    }
    // The header stores the count in 32 bits, so 0xFFFFFFFF is the largest it can state.
    if (m_count >= 0xFFFFFFFFll) {
        return core::Status::IoError(fileName() + QStringLiteral(": table full"))
            .With({.fault = core::Fault::kTableFull, .file = fileName()});
    }
    if (!m_shared) {
        // Before the insert that fills a batch, the buffer is below the batch size, so one more
        // record and the end-of-file mark fit without reallocating. With 100-byte records, the
        // 2622nd brings it to 262200 bytes and triggers Flush.
        if (m_pending.capacity() == 0) m_pending.reserve(kAppendBatchBytes + len + 1);
        m_pending.insert(m_pending.end(), src, src + len);
        ++m_count;
        if (int64_t(m_pending.size()) >= kAppendBatchBytes) {
            core::Status st = Flush();
            if (!st.ok()) return st;
        }
        return m_count;
    }
    // The lock must come before the count is read, or two programs could choose the same record
    // number and overwrite each other.
    core::Status st = LockHeader();
    if (!st.ok()) return st;
    st = RefreshCountForAppend();
    // From here errors are carried in `st` instead of returned, so that the header lock is
    // released on failure too.
    if (st.ok()) {
        // The record and its end-of-file mark in one write, from a buffer kept for appends.
        m_appendBuffer.resize(size_t(len) + 1);
        std::memcpy(m_appendBuffer.data(), src, size_t(len));
        m_appendBuffer[size_t(len)] = kDbfEndOfFile;
        st = m_file->WriteAt(RecordOffset(m_onDisk + 1), m_appendBuffer.data(), len + 1);
    }
    // The count follows the record, so a stop between the two leaves an uncounted record rather
    // than a count that includes missing bytes.
    if (st.ok()) {
        ++m_onDisk;
        st = WriteCountBlock();
        m_count = m_onDisk;
    }
    // Once the header lock is gone another program can see the record and lock it first, so its
    // own lock is taken before that.
    if (st.ok() && keepLocked) st = LockRecord(m_count);
    (void)UnlockHeader();
    if (!st.ok()) return st;
    return m_count;
}

core::Status DbfTable::Flush() {
    core::Status changed = WriteChunks();
    if (!changed.ok()) return changed;
    if (m_pending.empty()) return core::Status::Ok();
    // The mark is added only for this write and taken off again even if it fails. m_pending then
    // holds just whole records, and a later Flush can repeat the write at the same offset.
    m_pending.push_back(kDbfEndOfFile);
    core::Status st = m_file->WriteAt(RecordOffset(m_onDisk + 1), m_pending.data(),
                                      int64_t(m_pending.size()));
    m_pending.pop_back();
    if (!st.ok()) return st;
    const int64_t written = int64_t(m_pending.size()) / m_header.recordLength;
    // The records stay in memory as the chunks a read or an index build would load: a build
    // after appends takes them from here instead of reading the file again.
    if (!m_shared) KeepAppended(m_onDisk + 1, m_pending.data(), written);
    // Moves on only after KeepAppended, which numbers the records from the old value, and before
    // WriteCountBlock, which writes the new one.
    m_onDisk += written;
    m_pending.clear();  // keeps its capacity for the next batch
    return WriteCountBlock();
}

// With a production index, record 10 locks 0x7FFFFFFE - 10 = 0x7FFFFFF4. Otherwise, with a
// 200-byte header and 100-byte records, record 3 locks 0x40000000 + 400.
int64_t DbfTable::RecordLockOffset(int64_t recNo) const {
    if (hasProductionIndex()) return kIndexedRecordBase - recNo;
    return kPlainBase + RecordOffset(recNo);
}

core::Status DbfTable::LockRecord(int64_t recNo) {
    return m_file->LockRange(RecordLockOffset(recNo), 1, core::LockKind::kExclusive);
}

// The offset is worked out again from the current flags, so the production index flag must be the
// same as when the lock was taken.
core::Status DbfTable::UnlockRecord(int64_t recNo) {
    return m_file->UnlockRange(RecordLockOffset(recNo), 1);
}

core::Status DbfTable::LockFile() {
    if (hasProductionIndex()) {
        return m_file->LockRange(kIndexedFileLock, kIndexedFileLockLength,
                                 core::LockKind::kExclusive);
    }
    return m_file->LockRange(kPlainFileLock, kPlainFileLockLength, core::LockKind::kExclusive);
}

core::Status DbfTable::UnlockFile() {
    if (hasProductionIndex()) return m_file->UnlockRange(kIndexedFileLock, kIndexedFileLockLength);
    return m_file->UnlockRange(kPlainFileLock, kPlainFileLockLength);
}

core::Status DbfTable::LockHeader() {
    return LockBriefly(m_file.get(), hasProductionIndex() ? kIndexedRecordBase : kPlainBase, 1);
}

core::Status DbfTable::UnlockHeader() {
    return m_file->UnlockRange(hasProductionIndex() ? kIndexedRecordBase : kPlainBase, 1);
}

// The flag also selects the lock layout, so changing it moves the offsets used by later lock and
// unlock calls. Memory follows only after the byte is written, and an unchanged flag causes no
// write.
core::Status DbfTable::SetProductionIndexFlag(bool on) {
    const uint8_t flags = on ? (m_header.flags | kDbfFlagProductionIndex)
                             : (m_header.flags & ~kDbfFlagProductionIndex);
    if (flags == m_header.flags) return core::Status::Ok();
    const char byte = char(flags);
    core::Status st = m_file->WriteAt(28, &byte, 1);
    if (st.ok()) m_header.flags = flags;
    return st;
}

// Flush runs while the whole-file locks are still held. The files are closed even if it fails, and
// the chunks and their changes are then dropped, so the returned status is the only sign of the
// loss.
core::Status DbfTable::Close() {
    if (!m_file) return core::Status::Ok();
    core::Status st = Flush();
    if (m_memo) (void)m_memo->file()->UnlockWhole();
    (void)m_file->UnlockWhole();
    m_memo.reset();
    m_file.reset();
    // The buffers go to the next table instead of back to the kernel.
    DropChunks();
    BufferPool::Give(std::move(m_cache));
    m_cacheCount = 0;
    return st;
}

}  // namespace xbase
