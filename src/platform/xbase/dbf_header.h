#pragma once

#include <cstdint>
#include <vector>

#include <QByteArray>
#include <QDate>
#include <QString>

#include "platform/core/status.h"
#include "platform/xbase/fieldspec.h"

// The DBF table header, as dBASE III and FoxPro tools write it.
//
// Header (32 bytes):
//   offset size  meaning
//   0      1     version: 0x03 without memo, 0xF5 with an FPT memo
//   1      3     date of last update: year - 1900 (other tools write YY), month, day
//   4      4     record count (LE32)
//   8      2     header length (LE16): where the first record starts
//   10     2     record length (LE16): 1 (deletion flag) + the sum of the field widths
//   12     16    0
//   28     1     flags: bit 0 = the table has a production (compound) index
//   29     1     code page: 0x03 = Windows-1252 (other engines leave 0)
//   30     2     0
// Field descriptors from offset 32, 32 bytes each:
//   0      11    name, NUL-padded
//   11     1     type letter
//   12     4     displacement (not written by dBASE tools; fields are summed from widths)
//   16     1     width
//   17     1     decimals
//   18     14    0
// Then the terminator 0x0D. Some engines put more bytes before the first record (a 00, or
// a 263-byte backlink), so the header length is read, never computed.
// Records: a flag byte (' ' live, '*' deleted), then the fields in order. The file ends
// with 0x1A after the last record when written exclusively; shared writers leave it out.
namespace xbase {

inline constexpr int kDbfHeaderSize = 32;
inline constexpr int kDbfDescriptorSize = 32;
inline constexpr uint8_t kDbfVersionPlain = 0x03;
inline constexpr uint8_t kDbfVersionFptMemo = 0xF5;
inline constexpr uint8_t kDbfCodePage1252 = 0x03;
inline constexpr uint8_t kDbfFlagProductionIndex = 0x01;
inline constexpr char kDbfTerminator = 0x0D;
inline constexpr char kDbfEndOfFile = 0x1A;

struct DbfField {
    QString name;       // as stored (upper case by convention)
    char type = 'C';
    int length = 0;
    int decimals = 0;
    int offset = 0;     // within the record, after the deletion flag (so >= 1)
};

struct DbfHeader {
    uint8_t version = kDbfVersionPlain;
    QDate lastUpdate;
    uint32_t recordCount = 0;
    int headerLength = 0;
    int recordLength = 0;
    uint8_t flags = 0;
    uint8_t codePage = kDbfCodePage1252;
    std::vector<DbfField> fields;

    bool HasMemo() const;
};

// Decodes the header in `bytes` (the first `headerLength` bytes of the file, or at least
// the first 32 to learn it) of a file of `fileSize` bytes. Checks every length and field
// descriptor; a fault is a Corruption naming `fileName`, the fault and its offset.
// REQUIRES: bytes holds min(fileSize, header length) bytes when the 32 are there.
core::Result<DbfHeader> DecodeDbfHeader(const QByteArray& bytes, int64_t fileSize,
                                        const QString& fileName);

// The header length stated in the first 32 bytes, or a Corruption when they are short.
core::Result<int> PeekDbfHeaderLength(const QByteArray& first, int64_t fileSize,
                                      const QString& fileName);

// The record count that the file really holds: the header's count, unless the file is too
// short for it. A partial trailing record (a writer killed while appending) is no fault: the
// whole records count. A file shorter than that is a Corruption.
core::Result<uint32_t> CheckedRecordCount(const DbfHeader& header, int64_t fileSize,
                                          const QString& fileName);

// A header for a new, empty table with these fields (validated by the caller).
DbfHeader NewDbfHeader(const FieldList& fields, QDate today);

// The whole header: 32 bytes, descriptors, terminator (and one 00 byte, as dBASE-compatible
// engines write it), `headerLength` bytes in all.
QByteArray EncodeDbfHeader(const DbfHeader& header);

// Bytes 0-7 (version, date, record count): what changes as records are appended.
void EncodeDbfCountBlock(const DbfHeader& header, char out[8]);

}  // namespace xbase
