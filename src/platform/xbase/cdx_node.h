#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include <QString>

#include "platform/core/bytes.h"
#include "platform/core/status.h"

// B-tree pages of a CDX tag (512 bytes each).
//
// Node header, both kinds:
//   offset size  meaning
//   0      2     attributes (LE16): 1 root, 2 leaf (3 = a root that is a leaf, 0 = interior)
//   2      2     key count (LE16)
//   4      4     left sibling (LE32, FFFFFFFF = none)
//   8      4     right sibling (LE32, FFFFFFFF = none)
//
// Interior node, from byte 12: count entries of (key padded to the key length, record number
// BE32, child page BE32). Each entry holds the greatest (key, record) pair of its child.
//
// Leaf node:
//   12     2     free bytes (LE16): the bytes used by neither entries nor key remainders
//   14     4     record-number mask (LE32)
//   18     1     duplicate-count mask
//   19     1     trailing-count mask
//   20     1     bits of the record number
//   21     1     bits of the duplicate count
//   22     1     bits of the trailing count
//   23     1     bytes per entry
//   24     ...   count entries, little-endian: record number, duplicate count, trailing count
//                from the low bits up
//   end    ...   key remainders packed from the end of the page backwards, each
//                key length - duplicates - trailing bytes long
// The duplicate count is the bytes shared with the previous key; the trailing count the pad
// bytes (blanks for character keys, 00 for numbers and dates) cut from the end. The two never
// overlap: a repeated all-blank key is dup 0, trail = key length.
namespace xbase {

inline constexpr uint16_t kCdxAttrRoot = 1;
inline constexpr uint16_t kCdxAttrLeaf = 2;
inline constexpr uint32_t kCdxNoSibling = 0xFFFFFFFFu;
inline constexpr int kCdxNodeHeaderSize = 12;
inline constexpr int kCdxLeafHeaderSize = 24;

// One decoded page. Keys are held whole (padded) and uncompressed.
struct CdxNode {
    uint16_t attributes = kCdxAttrLeaf;
    uint32_t left = kCdxNoSibling;
    uint32_t right = kCdxNoSibling;
    int keyLength = 0;
    std::vector<uint8_t> keys;       // count × keyLength bytes
    std::vector<uint32_t> records;   // one per key
    std::vector<uint32_t> children;  // interior nodes only, one per key
    // A leaf's key text bytes (the sum of its remainders), kept while known: -1 when not.
    // Insert, Erase and MoveTail forget it; a caller that knows the change sets it again.
    mutable int textBytes = -1;
    // The greatest record number of a leaf, kept while known: -1 when not (an erase of it,
    // MoveTail). It sets the width of the leaf's entries.
    mutable int64_t maxRecord = -1;
    // Leading entries whose encoding in the page image the pager keeps is still current
    // (EncodeCdxLeafFrom); the mutators lower it to the first entry they touch.
    int encodedPrefix = 0;
    // Trailing entries whose entry and key text the image holds as its own last entries,
    // only at other places: an insert or erase moves the entries after it without changing
    // them (all but the one after the change, whose shared bytes count from a new key).
    int encodedTail = 0;

    bool isLeaf() const { return attributes & kCdxAttrLeaf; }
    bool isRoot() const { return attributes & kCdxAttrRoot; }
    int count() const { return int(records.size()); }
    const uint8_t* key(int i) const { return keys.data() + size_t(i) * keyLength; }
    uint8_t* key(int i) { return keys.data() + size_t(i) * keyLength; }

    void Insert(int i, const uint8_t* k, uint32_t rec, uint32_t child = 0);
    void Erase(int i);
    // Moves entries [from, count) to the end of `other`.
    void MoveTail(int from, CdxNode* other);
};

// How many entries of (keyLength + 8) bytes fit an interior node.
inline int CdxInteriorCapacity(int keyLength) {
    return (512 - kCdxNodeHeaderSize) / (keyLength + 8);
}

// Bits that hold a duplicate or trailing count for this key length.
int CdxCountBits(int keyLength);

// Bytes of key text a leaf stores for `key` after `prev` (nullptr for the first entry).
int CdxLeafRemainder(const uint8_t* prev, const uint8_t* key, int keyLength, uint8_t pad);

// The greatest record number of a leaf (0 when empty), counted once and kept in the node.
uint32_t CdxLeafMaxRecord(const CdxNode& node);

// Bytes per entry a leaf needs for record numbers up to `maxRecord`.
int CdxLeafEntryBytes(int keyLength, uint32_t maxRecord);

// Bytes of the page a leaf with these entries uses (header included); it fits while this is
// at most 512. Counts the key text once and keeps it in node.textBytes.
int CdxLeafUsedBytes(const CdxNode& node, uint8_t pad);

// The leaf's text bytes after `key` goes in at entry `i` (before it is inserted), when its
// text bytes are known; -1 otherwise.
int CdxLeafTextAfterInsert(const CdxNode& node, int i, const uint8_t* key, uint8_t pad);

// Decodes page `bytes` (512) found at `offset` of `fileName` (for messages). `pad` is the
// trailing byte of the tag's keys. Corruption when a count, layout or remainder does not fit
// the page.
core::Result<CdxNode> DecodeCdxNode(const uint8_t* bytes, int keyLength, uint8_t pad,
                                    const QString& fileName, int64_t offset);
// As DecodeCdxNode, into `node`, whose vectors' room is reused; on corruption `node` holds
// part of the page.
core::Status DecodeCdxNodeInto(const uint8_t* bytes, int keyLength, uint8_t pad,
                               const QString& fileName, int64_t offset, CdxNode* node);

// Writes `node` into `out` (512 bytes). REQUIRES: the entries fit (CdxLeafUsedBytes <= 512 for
// a leaf, count <= CdxInteriorCapacity for an interior node).
void EncodeCdxNode(const CdxNode& node, uint8_t pad, uint8_t* out);

// As EncodeCdxNode for a leaf, over `out` holding this leaf's last encoding, of which the
// first `from` entries and their key text are still current, and the last `tail` entries are
// the image's last entries moved: only the entries between are compressed again, the tail's
// entries and text are moved as blocks (all entries are compressed when the entry layout
// changed).
void EncodeCdxLeafFrom(const CdxNode& node, uint8_t pad, int from, int tail, uint8_t* out);

// Fills leaves in (key, record) order for a bulk build, each pair compressed once as it is
// added and each leaf encoded once: the leaves are as full as the pairs let them be. Only the
// page image is made: the keys are not copied into a node (the pager decodes a built leaf
// from its image when it is first asked for it).
class CdxLeafFiller {
public:
    CdxLeafFiller(int keyLength, uint8_t pad);

    int count() const { return m_count; }
    // Adds the pair to the leaf being filled; false (nothing added) when the leaf holds
    // entries and the pair does not fit beside them. REQUIRES: pairs in ascending order.
    bool TryAdd(const uint8_t* key, uint32_t record);
    // As TryAdd for the pairs of a flat list (keyLength bytes each, back to back) from its
    // first, while they fit: returns how many went in (at least one when the leaf was empty).
    // REQUIRES: pairs in ascending order.
    size_t AddRun(const uint8_t* keys, const uint32_t* records, size_t count);
    // Writes the filled leaf's page image into `image` (512 bytes: a leaf without siblings
    // and not the root, which the caller patches in the header) and starts a new leaf.
    // REQUIRES: count() > 0.
    void Finish(uint8_t* image);
    // The greatest pair of the leaf last finished (its parent's entry), kept until the next
    // pair is added.
    const uint8_t* lastKey() const { return m_last.data(); }
    uint32_t lastRecord() const { return m_lastRecord; }

private:
    // TryAdd for the pairs of a run: a short remainder is copied as the 16 bytes that end
    // where it ends while those lie in the run (from `base` on).
    bool Add(const uint8_t* key, uint32_t record, const uint8_t* base);
    // AddRun for keys of 8 to 16 bytes.
    size_t AddRunOfTwoWords(const uint8_t* keys, const uint32_t* records, size_t count);
    // Keeps the run's last added pair as the key before the next one.
    void KeepLast(const uint8_t* key, uint32_t record);

    int m_keyLength;
    uint8_t m_pad;
    int m_count = 0;
    std::vector<uint8_t> m_last;  // the last pair added, keyLength bytes
    uint32_t m_lastRecord = 0;
    uint8_t m_image[512];
    // Per entry, its record, the bytes it shares with the key before and its trailing pad
    // bytes.
    static constexpr int kMostEntries = (512 - 24) / 3 + 1;
    uint32_t m_records[kMostEntries];
    uint8_t m_dup[kMostEntries];
    uint8_t m_trail[kMostEntries];
    int m_text = 0;
    uint32_t m_maxRecord = 0;
    int m_entryBytes = 3;
    uint32_t m_entryLimit = 0;  // the greatest record number m_entryBytes hold
};

// Compares two keys as unsigned bytes, then record numbers.
// Eight bytes at a time, in place: a descent compares a key on every level of the tree.
inline int CdxCompare(const uint8_t* a, uint32_t ra, const uint8_t* b, uint32_t rb, int len) {
    int i = 0;
    for (; i + 8 <= len; i += 8) {
        const uint64_t x = core::LoadBe64(a + i);
        const uint64_t y = core::LoadBe64(b + i);
        if (x != y) return x < y ? -1 : 1;
    }
    for (; i < len; ++i) {
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    }
    return ra < rb ? -1 : (ra > rb ? 1 : 0);
}

}  // namespace xbase
