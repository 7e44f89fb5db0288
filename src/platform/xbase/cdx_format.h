#pragma once

#include <cstdint>

#include <QByteArray>
#include <QString>

#include "platform/core/status.h"

// FoxPro compound index (CDX) headers: the bag's own header and one header per tag share one
// layout. All offsets are byte offsets from the start of the file; pages are 512 bytes and a
// header takes two of them (the header proper and its expression pool).
//
// Header (1024 bytes):
//   offset size  meaning
//   0      4     root page (LE32)
//   4      4     head of the free-page list (LE32); kept in the bag's header only, 0 = none
//   8      4     change counter (BE32); other processes drop their cached pages when it moves
//   12     2     key length (LE16): 10 for the bag's tag directory
//   14     1     options: 01 unique, 08 FOR condition, 20 compact, 40 compound, 80 structural
//   15     1     signature (01)
//   16     2     header length 0x400 (LE16)
//   18     2     page length 0x200 (LE16)
//   20     4     creator mark ("RCHB" in files of the engine whose layout we follow)
//   502    2     descending flag (LE16, 1 = descending)
//   504    2     FOR expression: offset in the pool (LE16)
//   506    2     FOR expression: length including its NUL (LE16)
//   508    2     key expression: offset in the pool (LE16)
//   510    2     key expression: length including its NUL (LE16)
//   512    512   expression pool: the key text, then the FOR text (a tag without FOR has an
//                empty, NUL-only FOR text)
namespace xbase {

inline constexpr int kCdxPageSize = 512;
inline constexpr int kCdxHeaderSize = 1024;
inline constexpr int kCdxMaxKeyLength = 240;
inline constexpr int kCdxTagNameLength = 10;
// The byte taken with a POSIX lock while the bag is read (shared) or written (exclusive).
inline constexpr int64_t kCdxLockOffset = 0x7FFFFFFE;

inline constexpr uint8_t kCdxOptUnique = 0x01;
inline constexpr uint8_t kCdxOptFor = 0x08;
inline constexpr uint8_t kCdxOptCompact = 0x20;
inline constexpr uint8_t kCdxOptCompound = 0x40;
inline constexpr uint8_t kCdxOptStructural = 0x80;

struct CdxHeader {
    uint32_t root = 0;
    uint32_t freeList = 0;
    uint32_t counter = 0;
    int keyLength = 0;
    uint8_t options = kCdxOptCompact | kCdxOptCompound;
    uint8_t signature = 1;
    bool descending = false;
    QByteArray keyExpr;  // Windows-1252 text as stored, without the NUL
    QByteArray forExpr;
};

// Decodes a 1024-byte header found at `offset` of `fileName` (both for messages).
// Corruption when the key length, options or expression pool are out of range.
core::Result<CdxHeader> DecodeCdxHeader(const QByteArray& bytes, const QString& fileName,
                                        int64_t offset);

// The 1024 bytes of `header`. REQUIRES: the two expressions fit the pool together.
QByteArray EncodeCdxHeader(const CdxHeader& header);

// Reads the change counter and free-list head straight from the first 12 header bytes.
struct CdxStamp {
    uint32_t freeList = 0;
    uint32_t counter = 0;
    bool operator==(const CdxStamp&) const = default;
};
CdxStamp DecodeCdxStamp(const uint8_t* first12);

// A page pointer as stored: 0 and FFFFFFFF both mean "none".
inline bool CdxIsNoPage(uint32_t p) { return p == 0 || p == 0xFFFFFFFFu; }

// "<file>: damaged index at offset 0x<off>: <what>", the one form of corruption messages.
core::Status CdxCorruption(const QString& fileName, int64_t offset, const QString& what);

}  // namespace xbase
