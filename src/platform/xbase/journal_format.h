#pragma once

#include <cstdint>
#include <vector>

#include <QByteArray>
#include <QString>

#include "platform/core/status.h"

// The journal of one save: every byte the save writes into table and memo files, with the
// bytes it replaces, and the records whose index keys follow from them. Written whole and
// forced to disk before the first table byte is written (see transaction.h for the order).
//
// File layout (little-endian):
//   offset size  meaning
//   0      8     magic "TLSAJRNL"
//   8      1     state: 'R' apply the writes, 'U' put the old bytes back, 0 nothing to do
//   9      1     version, 1
//   10     2     0
//   12     4     length of the body in bytes
//   16     4     CRC-32 (as zlib computes it) of the body
//   20     12    0
//   32     n     the body; bytes after it (a longer journal written before) are ignored
// Body:
//   u32 file count, then per file:
//     u16 name length, the name (UTF-8, a plain file name in the journal's folder),
//     u64 the file's size before the save
//   u32 write count, then per write (in the order they are applied):
//     u32 file, u64 offset, u32 length, the new bytes, u32 length, the bytes they replace
//     (fewer where the file ended before the write's end)
//   u32 record count, then per record whose keys follow from the writes:
//     u32 file (a table), u32 record number, u32 length, the record before (0: appended),
//     u32 length, the record after
namespace xbase {

inline constexpr int kJournalHeaderSize = 32;
inline constexpr char kJournalApply = 'R';
inline constexpr char kJournalPutBack = 'U';
inline constexpr char kJournalDone = 0;
inline constexpr int kJournalStateOffset = 8;

struct JournalFile {
    QString name;
    int64_t sizeBefore = 0;
};

struct JournalWrite {
    uint32_t file = 0;
    int64_t offset = 0;
    QByteArray after;
    QByteArray before;
};

struct JournalRecord {
    uint32_t file = 0;
    uint32_t recNo = 0;
    QByteArray before;  // empty: the record is appended by the save
    QByteArray after;
};

struct Journal {
    char state = kJournalApply;
    std::vector<JournalFile> files;
    std::vector<JournalWrite> writes;
    std::vector<JournalRecord> records;
};

uint32_t Crc32(const char* data, int64_t size);

QByteArray EncodeJournal(const Journal& journal);
// Reads a journal from its file's bytes. A state of 0 or an empty file is a journal with
// nothing to do. A bad magic, a body cut short, a CRC that does not match or an index out
// of range is a Corruption naming `name` and the offset.
core::Result<Journal> DecodeJournal(const QByteArray& bytes, const QString& name);

}  // namespace xbase
