#include "platform/xbase/cdx_node.h"

#include <algorithm>
#include <bit>

#include "platform/core/bytes.h"
#include "platform/xbase/cdx_format.h"

namespace xbase {
namespace {

// Both counts run over every key of a leaf each time the leaf is measured or written (every
// shared insert), so they compare eight bytes at a time.
[[gnu::always_inline]] inline uint64_t Load64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The byte at the lowest address of the first differing byte of two words loaded from memory.
int FirstDifferingByte(uint64_t x) {
    if constexpr (std::endian::native == std::endian::little) return std::countr_zero(x) / 8;
    return std::countl_zero(x) / 8;
}

// The bytes at the highest addresses that match, counted down to the first differing byte.
int LastMatchingBytes(uint64_t x) {
    if constexpr (std::endian::native == std::endian::little) return std::countl_zero(x) / 8;
    return std::countr_zero(x) / 8;
}

[[gnu::always_inline]] inline int TrailingPad(const uint8_t* key, int len, uint8_t pad) {
    const uint64_t pads = 0x0101010101010101ull * pad;
    int n = 0;
    for (; n + 8 <= len; n += 8) {
        const uint64_t x = Load64(key + len - n - 8) ^ pads;
        if (x) return n + LastMatchingBytes(x);
    }
    while (n < len && key[len - 1 - n] == pad) ++n;
    return n;
}

[[gnu::always_inline]] inline int CommonPrefix(const uint8_t* a, const uint8_t* b, int len) {
    int n = 0;
    for (; n + 8 <= len; n += 8) {
        const uint64_t x = Load64(a + n) ^ Load64(b + n);
        if (x) return n + FirstDifferingByte(x);
    }
    while (n < len && a[n] == b[n]) ++n;
    return n;
}

// TrailingPad for keys of at least 8 bytes: mostly one word.
[[gnu::always_inline]] inline int TrailingPadOfLong(const uint8_t* key, int len, uint8_t pad) {
    const uint64_t x = Load64(key + len - 8) ^ (0x0101010101010101ull * pad);
    if (x) return LastMatchingBytes(x);
    return TrailingPad(key, len, pad);
}

// CommonPrefix(a, b, limit) for keys of len >= 8 bytes (limit <= len): the words of the
// whole keys, the last one ending at their end, and the prefix then cut at `limit`.
[[gnu::always_inline]] inline int CommonPrefixOfLong(const uint8_t* a, const uint8_t* b,
                                                     int len, int limit) {
    int n = 0;
    for (; n + 8 < len; n += 8) {
        const uint64_t x = Load64(a + n) ^ Load64(b + n);
        if (x) return std::min(n + FirstDifferingByte(x), limit);
    }
    const uint64_t x = Load64(a + len - 8) ^ Load64(b + len - 8);
    return x ? std::min(len - 8 + FirstDifferingByte(x), limit) : limit;
}

int Remainder(const uint8_t* prev, const uint8_t* key, int keyLength, uint8_t pad) {
    const int trail = TrailingPad(key, keyLength, pad);
    const int dup = prev ? CommonPrefix(prev, key, keyLength - trail) : 0;
    return keyLength - dup - trail;
}

struct LeafLayout {
    int recBits = 0;
    int countBits = 0;
    int bytes = 0;
};

LeafLayout LayoutFor(int keyLength, uint32_t maxRecord) {
    LeafLayout l;
    l.countBits = CdxCountBits(keyLength);
    l.bytes = CdxLeafEntryBytes(keyLength, maxRecord);
    l.recBits = std::min(32, l.bytes * 8 - 2 * l.countBits);
    return l;
}

uint32_t Mask(int bits) { return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1; }

core::Status DecodeLeaf(const uint8_t* p, CdxNode& node, int count, uint8_t pad,
                        const QString& fileName, int64_t offset) {
    const uint32_t recMask = core::LoadLe32(p + 14);
    const uint32_t dupMask = p[18];
    const uint32_t trailMask = p[19];
    const int recBits = p[20];
    const int dupBits = p[21];
    const int trailBits = p[22];
    const int bytes = p[23];
    const int keyLength = node.keyLength;
    if (bytes < 1 || bytes > 8 || recBits > 32 || recBits + dupBits + trailBits > bytes * 8) {
        return CdxCorruption(fileName, offset, QStringLiteral("leaf entry layout is invalid"));
    }
    if (kCdxLeafHeaderSize + count * bytes > kCdxPageSize) {
        return CdxCorruption(fileName, offset,
                             QStringLiteral("leaf key count %1 does not fit the page").arg(count));
    }
    node.keys.resize(size_t(count) * keyLength);
    node.records.resize(size_t(count));
    int textEnd = kCdxPageSize;
    const int entriesEnd = kCdxLeafHeaderSize + count * bytes;
    for (int i = 0; i < count; ++i) {
        uint64_t v = 0;
        const uint8_t* e = p + kCdxLeafHeaderSize + i * bytes;
        for (int b = bytes - 1; b >= 0; --b) v = (v << 8) | e[b];
        const uint32_t rec = uint32_t(v) & recMask;
        const int dup = int((v >> recBits) & dupMask);
        const int trail = int((v >> (recBits + dupBits)) & trailMask);
        if (dup + trail > keyLength || (i == 0 && dup > 0)) {
            return CdxCorruption(fileName, offset,
                                 QStringLiteral("leaf entry %1 has bad counts").arg(i));
        }
        const int rem = keyLength - dup - trail;
        textEnd -= rem;
        if (textEnd < entriesEnd) {
            return CdxCorruption(fileName, offset,
                                 QStringLiteral("leaf keys overlap the entries at entry %1")
                                     .arg(i));
        }
        uint8_t* k = node.key(i);
        if (dup > 0) std::memcpy(k, node.key(i - 1), size_t(dup));
        std::memcpy(k + dup, p + textEnd, size_t(rem));
        std::memset(k + dup + rem, pad, size_t(trail));
        node.records[size_t(i)] = rec;
    }
    return core::Status::Ok();
}

void StoreNodeHeader(const CdxNode& node, uint8_t* out) {
    core::StoreLe16(out, node.attributes);
    core::StoreLe16(out + 2, uint16_t(node.count()));
    core::StoreLe32(out + 4, node.left);
    core::StoreLe32(out + 8, node.right);
}

// A leaf's header after the node's: its free bytes and the masks and widths of its entries.
void StoreLeafFields(const LeafLayout& l, int freeBytes, uint8_t* out) {
    core::StoreLe16(out + 12, uint16_t(freeBytes));
    core::StoreLe32(out + 14, Mask(l.recBits));
    out[18] = uint8_t(Mask(l.countBits));
    out[19] = uint8_t(Mask(l.countBits));
    out[20] = uint8_t(l.recBits);
    out[21] = uint8_t(l.countBits);
    out[22] = uint8_t(l.countBits);
    out[23] = uint8_t(l.bytes);
}

void StoreLeafHeader(const CdxNode& node, const LeafLayout& l, int freeBytes, uint8_t* out) {
    StoreNodeHeader(node, out);
    StoreLeafFields(l, freeBytes, out);
}

// A shared update writes its leaf after every insert, so the leaf is written without a call
// per key: a short remainder is copied as the 16 bytes that end where it ends (the bytes
// before it land below its place, where the next keys' text or the free space goes, and are
// overwritten), entries as 8-byte words while a whole word stays among the entries. An
// insert changes one or two entries in the middle of a leaf: the entries before them keep
// their words and text where they are, the entries after them (`tail`) are moved as two
// blocks, their words up or down the entries and their text down or up the page.
void EncodeLeaf(const CdxNode& node, uint8_t pad, int from, int tail, uint8_t* out) {
    const int n = node.count();
    const int keyLength = node.keyLength;
    const LeafLayout l = LayoutFor(keyLength, CdxLeafMaxRecord(node));
    const uint8_t* keysBegin = node.keys.data();
    const int oldCount = core::LoadLe16(out + 2);
    if ((from > 0 || tail > 0) &&
        (from + tail > n || from + tail > oldCount || out[20] != l.recBits ||
         out[21] != l.countBits || out[22] != l.countBits || out[23] != l.bytes)) {
        from = 0;
        tail = 0;
    }
    if (from == n && from == oldCount && from > 0) {
        // Entries and text as they stand (a leaf written whole when it was built, a sibling
        // link changed): the page header only.
        StoreNodeHeader(node, out);
        return;
    }
    const uint64_t countMask = Mask(l.countBits);
    const uint64_t entryMask = l.bytes >= 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * l.bytes)) - 1;
    auto loadEntry = [&](int i) {
        const uint8_t* e = out + kCdxLeafHeaderSize + i * l.bytes;
        if (std::endian::native == std::endian::little && e + 8 <= out + kCdxPageSize) {
            return Load64(e) & entryMask;
        }
        uint64_t v = 0;
        for (int b = l.bytes - 1; b >= 0; --b) v = (v << 8) | e[b];
        return v;
    };
    auto textOf = [&](uint64_t v) {
        const int dup = int((v >> l.recBits) & countMask);
        const int trail = int((v >> (l.recBits + l.countBits)) & countMask);
        return keyLength - dup - trail;
    };
    auto storeEntry = [&](int i, uint64_t v) {
        uint8_t* e = out + kCdxLeafHeaderSize + i * l.bytes;
        for (int b = 0; b < l.bytes; ++b) e[b] = uint8_t(v >> (8 * b));
    };
    const int entriesEnd = kCdxLeafHeaderSize + n * l.bytes;
    // Compresses entry i, writes its text below *textEnd and lowers it; a short remainder is
    // copied as 16 bytes when their lowest byte stays at or above `floor`.
    auto entryOf = [&](int i, int* textEnd, int floor) {
        const uint8_t* k = node.key(i);
        const int trail = TrailingPad(k, keyLength, pad);
        const int dup = i ? CommonPrefix(k - keyLength, k, keyLength - trail) : 0;
        const int rem = keyLength - dup - trail;
        *textEnd -= rem;
        const uint8_t* remEnd = k + dup + rem;
        if (rem <= 16 && remEnd - keysBegin >= 16 && *textEnd + rem - 16 >= floor) {
            std::memcpy(out + *textEnd + rem - 16, remEnd - 16, 16);
        } else {
            std::memcpy(out + *textEnd, k + dup, size_t(rem));
        }
        return uint64_t(node.records[size_t(i)]) | (uint64_t(dup) << l.recBits) |
               (uint64_t(trail) << (l.recBits + l.countBits));
    };
    // The text of the image's first `count` entries: summed over them, or over the others
    // when they are fewer (the image's text ends where its free bytes end).
    auto imageTextBefore = [&](int count) {
        int text = 0;
        if (count <= oldCount - count) {
            for (int i = 0; i < count; ++i) text += textOf(loadEntry(i));
            return text;
        }
        for (int i = count; i < oldCount; ++i) text += textOf(loadEntry(i));
        const int oldTextLow = kCdxLeafHeaderSize + oldCount * l.bytes + core::LoadLe16(out + 12);
        return kCdxPageSize - oldTextLow - text;
    };
    int textEnd = kCdxPageSize;
    if (tail > 0) {
        // The image's text is the prefix's, then the old changed entries', then the tail's,
        // down to where the free bytes end: only the shorter of prefix and tail is summed
        // entry by entry.
        const int oldEntriesEnd = kCdxLeafHeaderSize + oldCount * l.bytes;
        const int oldTextLow = oldEntriesEnd + core::LoadLe16(out + 12);
        int oldMiddleText = 0;
        for (int i = from; i < oldCount - tail; ++i) oldMiddleText += textOf(loadEntry(i));
        int tailText = 0;
        int prefixText = 0;
        if (tail <= from) {
            for (int i = oldCount - tail; i < oldCount; ++i) tailText += textOf(loadEntry(i));
            prefixText = kCdxPageSize - oldTextLow - oldMiddleText - tailText;
        } else {
            for (int i = 0; i < from; ++i) prefixText += textOf(loadEntry(i));
            tailText = kCdxPageSize - oldTextLow - oldMiddleText - prefixText;
        }
        textEnd -= prefixText;
        // The changed entries compressed once (an insert changes one or two).
        struct Changed {
            uint64_t word;
            int dup;
            int rem;
        };
        Changed changed[kCdxPageSize];
        int middleText = 0;
        for (int i = from; i < n - tail; ++i) {
            const uint8_t* k = node.key(i);
            const int trail = TrailingPad(k, keyLength, pad);
            const int dup = i ? CommonPrefix(k - keyLength, k, keyLength - trail) : 0;
            const int rem = keyLength - dup - trail;
            changed[i - from] = {uint64_t(node.records[size_t(i)]) | (uint64_t(dup) << l.recBits) |
                                     (uint64_t(trail) << (l.recBits + l.countBits)),
                                 dup, rem};
            middleText += rem;
        }
        const int newTailLow = textEnd - middleText - tailText;
        Q_ASSERT(newTailLow >= entriesEnd);
        // Blocks first (they may overlap their old places), then the changed entries exactly
        // in the room left between them.
        std::memmove(out + newTailLow, out + oldTextLow, size_t(tailText));
        std::memmove(out + kCdxLeafHeaderSize + (n - tail) * l.bytes,
                     out + kCdxLeafHeaderSize + (oldCount - tail) * l.bytes,
                     size_t(tail * l.bytes));
        for (int i = from; i < n - tail; ++i) {
            const Changed& c = changed[i - from];
            textEnd -= c.rem;
            std::memcpy(out + textEnd, node.key(i) + c.dup, size_t(c.rem));
            storeEntry(i, c.word);
        }
        textEnd = newTailLow;
    } else {
        uint64_t words[kCdxPageSize];  // a leaf that fits holds at most 162 entries
        // The current entries keep their words and text where they are; the text of the
        // others goes below theirs, without reaching the entries kept.
        if (from > 0) textEnd -= imageTextBefore(from);
        const int floor = from > 0 ? entriesEnd : 0;
        for (int i = from; i < n; ++i) words[i] = entryOf(i, &textEnd, floor);
        for (int i = from; i < n; ++i) {
            uint8_t* e = out + kCdxLeafHeaderSize + i * l.bytes;
            if (std::endian::native == std::endian::little && e + 8 <= out + entriesEnd) {
                std::memcpy(e, &words[i], 8);
            } else {
                for (int b = 0; b < l.bytes; ++b) e[b] = uint8_t(words[i] >> (8 * b));
            }
        }
    }
    const int freeBytes = textEnd - entriesEnd;
    Q_ASSERT(freeBytes >= 0);
    std::memset(out + entriesEnd, 0, size_t(freeBytes));
    // The header last: a short remainder's copy may reach down into it on a nearly full leaf.
    StoreLeafHeader(node, l, freeBytes, out);
}

}  // namespace

void CdxNode::Insert(int i, const uint8_t* k, uint32_t rec, uint32_t child) {
    textBytes = -1;
    if (maxRecord >= 0) maxRecord = std::max<int64_t>(maxRecord, rec);
    // The entry that was at i follows the new key: the ones after it only move.
    encodedTail = std::clamp(count() - i - 1, 0, encodedTail);
    encodedPrefix = std::min(encodedPrefix, i);
    keys.insert(keys.begin() + ptrdiff_t(i) * keyLength, k, k + keyLength);
    records.insert(records.begin() + i, rec);
    if (!isLeaf()) children.insert(children.begin() + i, child);
}

void CdxNode::Erase(int i) {
    textBytes = -1;
    if (records[size_t(i)] == maxRecord) maxRecord = -1;
    // The entry after i follows the one before it: the ones after that only move.
    encodedTail = std::clamp(count() - i - 2, 0, encodedTail);
    encodedPrefix = std::min(encodedPrefix, i);
    keys.erase(keys.begin() + ptrdiff_t(i) * keyLength,
               keys.begin() + ptrdiff_t(i + 1) * keyLength);
    records.erase(records.begin() + i);
    if (!isLeaf()) children.erase(children.begin() + i);
}

void CdxNode::MoveTail(int from, CdxNode* other) {
    textBytes = other->textBytes = -1;
    maxRecord = other->maxRecord = -1;
    encodedTail = other->encodedTail = 0;
    encodedPrefix = std::min(encodedPrefix, from);
    other->encodedPrefix = std::min(other->encodedPrefix, other->count());
    other->keys.insert(other->keys.end(), keys.begin() + ptrdiff_t(from) * keyLength, keys.end());
    other->records.insert(other->records.end(), records.begin() + from, records.end());
    keys.resize(size_t(from) * keyLength);
    records.resize(size_t(from));
    if (!isLeaf()) {
        other->children.insert(other->children.end(), children.begin() + from, children.end());
        children.resize(size_t(from));
    }
}

CdxLeafFiller::CdxLeafFiller(int keyLength, uint8_t pad)
    : m_keyLength(keyLength), m_pad(pad), m_last(size_t(std::max(keyLength, 0)), pad) {
    static_assert(kMostEntries == (kCdxPageSize - kCdxLeafHeaderSize) / 3 + 1);
    m_entryLimit = Mask(std::min(32, 3 * 8 - 2 * CdxCountBits(keyLength)));
}

void CdxLeafFiller::KeepLast(const uint8_t* key, uint32_t record) {
    std::memcpy(m_last.data(), key, size_t(m_keyLength));
    m_lastRecord = record;
}

bool CdxLeafFiller::TryAdd(const uint8_t* key, uint32_t record) {
    return Add(key, record, nullptr);
}

bool CdxLeafFiller::Add(const uint8_t* key, uint32_t record, const uint8_t* base) {
    const int n = m_count;
    const int len = m_keyLength;
    const int trail = TrailingPad(key, len, m_pad);
    const int dup = n ? CommonPrefix(m_last.data(), key, len - trail) : 0;
    const int rem = len - dup - trail;
    int entryBytes = m_entryBytes;
    uint32_t limit = m_entryLimit;
    if (record > limit) {
        entryBytes = CdxLeafEntryBytes(len, record);
        limit = Mask(std::min(32, entryBytes * 8 - 2 * CdxCountBits(len)));
    }
    if (n > 0 && kCdxLeafHeaderSize + (n + 1) * entryBytes + m_text + rem > kCdxPageSize) {
        return false;
    }
    m_entryBytes = entryBytes;
    m_entryLimit = limit;
    m_maxRecord = std::max(m_maxRecord, record);
    m_records[n] = record;
    m_dup[n] = uint8_t(dup);
    m_trail[n] = uint8_t(trail);
    m_text += rem;
    // The text goes in now, from the end of the page down (the entries are written when the
    // leaf is full and their width known): a short remainder as the 16 bytes ending where it
    // ends when those lie in the run, the bytes below landing where later text or the free
    // bytes go.
    const int textEnd = kCdxPageSize - m_text;
    const uint8_t* remEnd = key + dup + rem;
    if (rem <= 16 && base && remEnd - base >= 16) {
        std::memcpy(m_image + textEnd + rem - 16, remEnd - 16, 16);
    } else {
        std::memcpy(m_image + textEnd, key + dup, size_t(rem));
    }
    KeepLast(key, record);
    m_count = n + 1;
    return true;
}

// Keys of 8 to 16 bytes (codes, numbers joined) are two words each, the first eight bytes
// and the last eight (overlapping when the key is shorter): the bytes shared with the key
// before and the trailing pad bytes come from the words in registers, the key before's
// words kept from its turn. Everything the loop changes is a local until the run ends, so
// the stores of the counts and text do not make it read its state again.
size_t CdxLeafFiller::AddRunOfTwoWords(const uint8_t* keys, const uint32_t* records,
                                       size_t count) {
    const int len = m_keyLength;
    const uint64_t pads = 0x0101010101010101ull * m_pad;
    const int start = m_count;
    int n = start;
    int entryBytes = m_entryBytes;
    uint32_t limit = m_entryLimit;
    uint32_t maxRecord = m_maxRecord;
    // Where the entries end and the text begins: the leaf is full when they would cross.
    // (A key of up to 16 bytes always fits an empty leaf.)
    int entriesEnd = kCdxLeafHeaderSize + n * entryBytes;
    int textEnd = kCdxPageSize - m_text;
    uint64_t before0 = 0, before1 = 0;
    if (n > 0) {
        before0 = Load64(m_last.data());
        before1 = Load64(m_last.data() + len - 8);
    } else if (count > 0) {
        // The first key of a leaf shares no bytes: a key before it that differs at once.
        before0 = ~Load64(keys);
        before1 = 0;
    }
    const size_t most = std::min(count, size_t(kMostEntries - n));
    size_t i = 0;
    for (; i < most; ++i) {
        const uint8_t* key = keys + i * size_t(len);
        const uint64_t w0 = Load64(key);
        const uint64_t w1 = Load64(key + len - 8);
        const uint64_t padDiff = w1 ^ pads;
        const int trail = padDiff ? LastMatchingBytes(padDiff) : TrailingPad(key, len, m_pad);
        const uint64_t x0 = w0 ^ before0;
        const uint64_t x1 = w1 ^ before1;
        int dup = x0 ? FirstDifferingByte(x0) : x1 ? len - 8 + FirstDifferingByte(x1) : len;
        dup = std::min(dup, len - trail);
        const int rem = len - dup - trail;
        const uint32_t record = records[i];
        if (record > limit) {
            const int wider = CdxLeafEntryBytes(len, record);
            const int widerEnd = entriesEnd + n * (wider - entryBytes);
            if (widerEnd + wider + rem > textEnd) break;
            entriesEnd = widerEnd;
            entryBytes = wider;
            limit = Mask(std::min(32, wider * 8 - 2 * CdxCountBits(len)));
        } else if (entriesEnd + entryBytes + rem > textEnd) {
            break;
        }
        entriesEnd += entryBytes;
        textEnd -= rem;
        maxRecord = std::max(maxRecord, record);
        m_dup[n] = uint8_t(dup);
        m_trail[n] = uint8_t(trail);
        // The text from the end of the page down. A key without pad bytes at its end goes in
        // whole from its words, placed so that its remainder lands where it belongs: its
        // shared bytes land below, where later text or the free bytes go. Otherwise, as
        // Add writes it: the 16 bytes ending where the remainder ends, while those lie
        // inside the run.
        if (trail == 0) {
            std::memcpy(m_image + textEnd - dup, &w0, 8);
            std::memcpy(m_image + textEnd - dup + len - 8, &w1, 8);
        } else if (key + dup + rem - keys >= 16) {
            std::memcpy(m_image + textEnd + rem - 16, key + dup + rem - 16, 16);
        } else {
            std::memcpy(m_image + textEnd, key + dup, size_t(rem));
        }
        before0 = w0;
        before1 = w1;
        ++n;
    }
    std::memcpy(m_records + start, records, i * sizeof *records);
    if (i > 0) KeepLast(keys + (i - 1) * size_t(len), records[i - 1]);
    m_count = n;
    m_text = kCdxPageSize - textEnd;
    m_entryBytes = entryBytes;
    m_entryLimit = limit;
    m_maxRecord = maxRecord;
    return i;
}

size_t CdxLeafFiller::AddRun(const uint8_t* keys, const uint32_t* records, size_t count) {
    const int len = m_keyLength;
    if (len < 8) {  // short keys: pair by pair
        size_t added = 0;
        while (added < count && Add(keys + added * size_t(len), records[added], keys)) ++added;
        return added;
    }
    if (len <= 16) return AddRunOfTwoWords(keys, records, count);
    const int start = m_count;
    int n = start;
    int text = m_text;
    int entryBytes = m_entryBytes;
    uint32_t limit = m_entryLimit;
    uint32_t maxRecord = m_maxRecord;
    const uint8_t* prev = n > 0 ? m_last.data() : nullptr;
    size_t i = 0;
    for (; i < count && n < kMostEntries; ++i) {
        const uint8_t* key = keys + i * size_t(len);
        const uint32_t record = records[i];
        const int trail = TrailingPadOfLong(key, len, m_pad);
        const int dup = prev ? CommonPrefixOfLong(prev, key, len, len - trail) : 0;
        const int rem = len - dup - trail;
        if (record > limit) {
            const int wider = CdxLeafEntryBytes(len, record);
            const uint32_t wideLimit = Mask(std::min(32, wider * 8 - 2 * CdxCountBits(len)));
            if (n > 0 && kCdxLeafHeaderSize + (n + 1) * wider + text + rem > kCdxPageSize) break;
            entryBytes = wider;
            limit = wideLimit;
        } else if (n > 0 && kCdxLeafHeaderSize + (n + 1) * entryBytes + text + rem > kCdxPageSize) {
            break;
        }
        maxRecord = std::max(maxRecord, record);
        m_dup[n] = uint8_t(dup);
        m_trail[n] = uint8_t(trail);
        text += rem;
        // The text from the end of the page down, as Add writes it: a short remainder as
        // the 16 bytes ending where it ends, while those lie inside the run.
        const int textEnd = kCdxPageSize - text;
        if (rem <= 16 && key + dup + rem - keys >= 16) {
            std::memcpy(m_image + textEnd + rem - 16, key + dup + rem - 16, 16);
        } else {
            std::memcpy(m_image + textEnd, key + dup, size_t(rem));
        }
        prev = key;
        ++n;
    }
    std::memcpy(m_records + start, records, i * sizeof *records);
    if (i > 0) KeepLast(keys + (i - 1) * size_t(len), records[i - 1]);
    m_count = n;
    m_text = text;
    m_entryBytes = entryBytes;
    m_entryLimit = limit;
    m_maxRecord = maxRecord;
    return i;
}

void CdxLeafFiller::Finish(uint8_t* image) {
    const int n = m_count;
    const LeafLayout l = LayoutFor(m_keyLength, m_maxRecord);
    const int entriesEnd = kCdxLeafHeaderSize + n * l.bytes;
    const int textLow = kCdxPageSize - m_text;
    for (int i = 0; i < n; ++i) {
        const uint64_t v = uint64_t(m_records[i]) | (uint64_t(m_dup[i]) << l.recBits) |
                           (uint64_t(m_trail[i]) << (l.recBits + l.countBits));
        uint8_t* e = m_image + kCdxLeafHeaderSize + i * l.bytes;
        if (std::endian::native == std::endian::little && e + 8 <= m_image + entriesEnd) {
            std::memcpy(e, &v, 8);
        } else {
            for (int b = 0; b < l.bytes; ++b) e[b] = uint8_t(v >> (8 * b));
        }
    }
    std::memset(m_image + entriesEnd, 0, size_t(textLow - entriesEnd));
    core::StoreLe16(m_image, kCdxAttrLeaf);
    core::StoreLe16(m_image + 2, uint16_t(n));
    core::StoreLe32(m_image + 4, kCdxNoSibling);
    core::StoreLe32(m_image + 8, kCdxNoSibling);
    StoreLeafFields(l, textLow - entriesEnd, m_image);
    std::memcpy(image, m_image, kCdxPageSize);
    m_count = 0;
    m_text = 0;
    m_maxRecord = 0;
    m_entryBytes = 3;
    m_entryLimit = Mask(std::min(32, 3 * 8 - 2 * CdxCountBits(m_keyLength)));
}

int CdxCountBits(int keyLength) { return int(std::bit_width(unsigned(std::max(keyLength, 0)))); }

int CdxLeafRemainder(const uint8_t* prev, const uint8_t* key, int keyLength, uint8_t pad) {
    return Remainder(prev, key, keyLength, pad);
}

int CdxLeafEntryBytes(int keyLength, uint32_t maxRecord) {
    const int countBits = 2 * CdxCountBits(keyLength);
    for (int bytes = 3; bytes < 8; ++bytes) {
        const int recBits = bytes * 8 - countBits;
        if (recBits >= 32 || maxRecord <= Mask(recBits)) return bytes;
    }
    return 8;
}

uint32_t CdxLeafMaxRecord(const CdxNode& node) {
    if (node.maxRecord < 0) {
        uint32_t most = 0;
        for (uint32_t r : node.records) most = std::max(most, r);
        node.maxRecord = most;
    }
    return uint32_t(node.maxRecord);
}

int CdxLeafUsedBytes(const CdxNode& node, uint8_t pad) {
    const int n = node.count();
    const uint32_t maxRec = CdxLeafMaxRecord(node);
    if (node.textBytes < 0) {
        int text = 0;
        for (int i = 0; i < n; ++i) {
            text += Remainder(i ? node.key(i - 1) : nullptr, node.key(i), node.keyLength, pad);
        }
        node.textBytes = text;
    }
#ifndef QT_NO_DEBUG
    int check = 0;
    for (int i = 0; i < n; ++i) {
        check += Remainder(i ? node.key(i - 1) : nullptr, node.key(i), node.keyLength, pad);
    }
    Q_ASSERT(check == node.textBytes);
    uint32_t most = 0;
    for (uint32_t r : node.records) most = std::max(most, r);
    Q_ASSERT(most == maxRec);
#endif
    return kCdxLeafHeaderSize + n * CdxLeafEntryBytes(node.keyLength, maxRec) + node.textBytes;
}

int CdxLeafTextAfterInsert(const CdxNode& node, int i, const uint8_t* key, uint8_t pad) {
    if (node.textBytes < 0) return -1;
    const int len = node.keyLength;
    const uint8_t* prev = i > 0 ? node.key(i - 1) : nullptr;
    int text = node.textBytes + Remainder(prev, key, len, pad);
    if (i < node.count()) {
        // The next key now follows the new one instead of `prev`.
        const uint8_t* next = node.key(i);
        text += Remainder(key, next, len, pad) - Remainder(prev, next, len, pad);
    }
    return text;
}

core::Status DecodeCdxNodeInto(const uint8_t* p, int keyLength, uint8_t pad,
                               const QString& fileName, int64_t offset, CdxNode* out) {
    CdxNode& node = *out;
    node.keyLength = keyLength;
    node.attributes = core::LoadLe16(p);
    const int count = core::LoadLe16(p + 2);
    node.left = core::LoadLe32(p + 4);
    node.right = core::LoadLe32(p + 8);
    node.textBytes = -1;
    node.maxRecord = -1;
    node.encodedPrefix = node.encodedTail = 0;
    node.children.clear();
    if (node.attributes > 3) {
        return CdxCorruption(fileName, offset,
                             QStringLiteral("page attributes 0x%1 are invalid")
                                 .arg(QString::number(node.attributes, 16)));
    }
    if (node.isLeaf()) return DecodeLeaf(p, node, count, pad, fileName, offset);
    if (count > CdxInteriorCapacity(keyLength)) {
        return CdxCorruption(
            fileName, offset,
            QStringLiteral("interior key count %1 does not fit the page").arg(count));
    }
    node.keys.resize(size_t(count) * keyLength);
    node.records.resize(size_t(count));
    node.children.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        const uint8_t* e = p + kCdxNodeHeaderSize + i * (keyLength + 8);
        std::memcpy(node.key(i), e, size_t(keyLength));
        node.records[size_t(i)] = core::LoadBe32(e + keyLength);
        node.children[size_t(i)] = core::LoadBe32(e + keyLength + 4);
    }
    return core::Status::Ok();
}

core::Result<CdxNode> DecodeCdxNode(const uint8_t* p, int keyLength, uint8_t pad,
                                    const QString& fileName, int64_t offset) {
    CdxNode node;
    if (auto s = DecodeCdxNodeInto(p, keyLength, pad, fileName, offset, &node); !s.ok()) {
        return s;
    }
    return node;
}

void EncodeCdxLeafFrom(const CdxNode& node, uint8_t pad, int from, int tail, uint8_t* out) {
    EncodeLeaf(node, pad, from, tail, out);
#ifndef QT_NO_DEBUG
    uint8_t whole[kCdxPageSize];
    EncodeLeaf(node, pad, 0, 0, whole);
    Q_ASSERT(std::memcmp(whole, out, kCdxPageSize) == 0);
#endif
}

void EncodeCdxNode(const CdxNode& node, uint8_t pad, uint8_t* out) {
    if (node.isLeaf()) {
        EncodeLeaf(node, pad, 0, 0, out);
        return;
    }
    std::memset(out, 0, kCdxPageSize);
    const int n = node.count();
    const int keyLength = node.keyLength;
    StoreNodeHeader(node, out);
    for (int i = 0; i < n; ++i) {
        uint8_t* e = out + kCdxNodeHeaderSize + i * (keyLength + 8);
        std::memcpy(e, node.key(i), size_t(keyLength));
        core::StoreBe32(e + keyLength, node.records[size_t(i)]);
        core::StoreBe32(e + keyLength + 4, node.children[size_t(i)]);
    }
}

}  // namespace xbase
