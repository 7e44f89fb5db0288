// Sorting the flat key lists of bulk builds by (key bytes, record number).
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/core/bytes.h"
#include "platform/xbase/cdx_tree.h"

namespace xbase {

void CdxKeyList::Add(const uint8_t* key, uint32_t record) {
    keys.insert(keys.end(), key, key + keyLength);
    records.push_back(record);
}

namespace {

// Least-significant-digit-first radix passes over the bits [from, to) of 64-bit values,
// `width` bits a pass; a pass whose digit is the same in every value is left out. The
// passes are stable, so values equal in those bits keep their order. Leaves the result in
// `items` (`scratch` is the other buffer, of the same size).
void RadixPasses(std::vector<uint64_t>& items, std::vector<uint64_t>& scratch, int from, int to) {
    const int bits = to - from;
    if (bits <= 0) return;
    const int passes = (bits + 10) / 11;  // 2,048 counters a pass: they stay in the cache
    const int width = (bits + passes - 1) / passes;
    const uint64_t mask = (uint64_t(1) << width) - 1;
    const size_t buckets = size_t(1) << width;
    std::vector<uint32_t> counts(size_t(passes) * buckets, 0);
    for (const uint64_t v : items) {
        for (int d = 0; d < passes; ++d)
            ++counts[size_t(d) * buckets + ((v >> (from + d * width)) & mask)];
    }
    const size_t n = items.size();
    uint64_t* src = items.data();
    uint64_t* dst = scratch.data();
    for (int d = 0; d < passes; ++d) {
        uint32_t* offsets = counts.data() + size_t(d) * buckets;
        const int shift = from + d * width;
        if (offsets[(src[0] >> shift) & mask] == n) continue;  // one digit in every value
        uint32_t sum = 0;
        for (size_t b = 0; b < buckets; ++b) sum += std::exchange(offsets[b], sum);
        for (size_t i = 0; i < n; ++i) dst[offsets[(src[i] >> shift) & mask]++] = src[i];
        std::swap(src, dst);
    }
    if (src != items.data()) items.swap(scratch);
}

// A key position where the keys differ, and the values it takes there in ascending order.
struct RankedPosition {
    int at = 0;
    int bits = 0;                      // enough for the rank of its greatest value
    std::array<uint8_t, 256> rank{};   // byte value -> its rank among the values taken
    std::array<uint8_t, 256> value{};  // rank -> byte value
};

// The keys of a tag mostly differ in a few positions, each taking few values: the blanks
// and digits of right-aligned numbers, a code's letters. Each such position becomes a field
// of a number holding the rank of its byte among the values the position takes, in as few
// bits as they need, the key's first position highest: those numbers order as the keys do.
// With the record number below them every pair is one 64-bit value, sorted in a few radix
// passes (none over the record number when the pairs came in record order), and the keys are
// written back from their ranks. False (the list untouched) when the fields and the record
// number need more than 64 bits.
bool SortByRanks(CdxKeyList& list, bool inRecordOrder) {
    const size_t n = list.size();
    const size_t len = size_t(list.keyLength);
    uint32_t maxRecord = 0;
    for (const uint32_t r : list.records) maxRecord = std::max(maxRecord, r);
    const int recordBits = std::bit_width(maxRecord);

    // The positions where some key differs from the first, eight bytes at a time while a word
    // read from the key stays inside the list (its bytes past the key's length belong to the
    // next key and are never looked at), then byte by byte.
    const size_t words = (len + 7) / 8;
    std::vector<uint8_t> firstKey(words * 8, 0);
    std::memcpy(firstKey.data(), list.key(0), len);
    std::vector<uint64_t> differ(words, 0);
    const size_t total = n * len;
    size_t next = 1;
    for (; next < n && next * len + 8 * words <= total; ++next) {
        const uint8_t* k = list.key(next);
        for (size_t w = 0; w < words; ++w) {
            differ[w] |= core::LoadBe64(k + 8 * w) ^ core::LoadBe64(firstKey.data() + 8 * w);
        }
    }
    for (; next < n; ++next) {
        const uint8_t* k = list.key(next);
        for (size_t at = 0; at < len; ++at) {
            differ[at / 8] |= uint64_t(k[at] ^ firstKey[at]) << (56 - 8 * (at % 8));
        }
    }
    std::vector<int> varying;
    for (size_t at = 0; at < len; ++at) {
        if ((differ[at / 8] >> (56 - 8 * (at % 8))) & 0xFF) varying.push_back(int(at));
    }
    if (int(varying.size()) + recordBits > 64) return false;

    // The values each varying position takes.
    std::vector<std::array<uint64_t, 4>> seen(varying.size(), std::array<uint64_t, 4>{});
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* k = list.key(i);
        for (size_t p = 0; p < varying.size(); ++p) {
            const uint8_t b = k[varying[p]];
            seen[p][b >> 6] |= uint64_t(1) << (b & 63);
        }
    }
    std::vector<RankedPosition> positions(varying.size());
    int codeBits = 0;
    for (size_t p = 0; p < varying.size(); ++p) {
        RankedPosition& pos = positions[p];
        pos.at = varying[p];
        int rank = 0;
        for (int b = 0; b < 256; ++b) {
            if (!((seen[p][size_t(b >> 6)] >> (b & 63)) & 1)) continue;
            pos.rank[size_t(b)] = uint8_t(rank);
            pos.value[size_t(rank)] = uint8_t(b);
            ++rank;
        }
        pos.bits = std::bit_width(unsigned(rank - 1));
        codeBits += pos.bits;
    }
    if (codeBits + recordBits > 64) return false;

    std::vector<uint64_t> items(n);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* k = list.key(i);
        uint64_t code = 0;
        for (const RankedPosition& pos : positions) code = (code << pos.bits) | pos.rank[k[pos.at]];
        items[i] = (code << recordBits) | list.records[i];
    }
    std::vector<uint64_t> scratch(n);
    RadixPasses(items, scratch, inRecordOrder ? recordBits : 0, recordBits + codeBits);

    const uint64_t recordMask = recordBits == 0 ? 0 : ~uint64_t(0) >> (64 - recordBits);
    for (size_t i = 0; i < n; ++i) {
        uint8_t* k = list.keys.data() + i * len;
        std::memcpy(k, firstKey.data(), len);  // the positions where no key differs
        uint64_t code = items[i] >> recordBits;
        for (auto pos = positions.rbegin(); pos != positions.rend(); ++pos) {
            k[pos->at] = pos->value[code & ((uint64_t(1) << pos->bits) - 1)];
            code >>= pos->bits;
        }
        list.records[i] = uint32_t(items[i] & recordMask);
    }
    return true;
}

// Keys of up to 12 bytes sort with their record number packed behind them into one 128-bit
// value: the sorted values give keys and records back without looking anything up.
struct PackedKey {
    uint64_t high;  // key bytes 0-7
    uint64_t low;   // key bytes 8-11, then the record number
};

constexpr size_t kPackedKeyBytes = 12;

// Moves the pairs from `src` to `dst` in the order of their byte at `shift` of the high or
// low word, keeping the order of pairs with the same byte.
template <bool kHigh>
void Scatter(const PackedKey* src, PackedKey* dst, size_t n, int shift,
             const std::array<uint32_t, 256>& count) {
    uint32_t offsets[256];
    uint32_t sum = 0;
    for (int b = 0; b < 256; ++b) {
        offsets[b] = sum;
        sum += count[size_t(b)];
    }
    for (size_t i = 0; i < n; ++i) {
        const unsigned byte = unsigned(((kHigh ? src[i].high : src[i].low) >> shift) & 0xFF);
        dst[offsets[byte]++] = src[i];
    }
}

// A least-significant-byte-first radix sort of the packed pairs: a byte that is the same in
// every pair costs no pass. The passes are stable, so pairs that came in record order (a
// build reads the table in order) need none for the record number.
// Digits: 0-3 the record number, 4-7 key bytes 11-8, 8-15 key bytes 7-0.
void RadixSort(std::vector<PackedKey>& items, int keyLength, bool inRecordOrder) {
    const size_t n = items.size();
    std::array<std::array<uint32_t, 256>, 16> counts{};
    // Key bytes past the key's length are zero in every pair.
    const int lowKeyDigits = std::clamp(keyLength - 8, 0, 4);
    const int firstKeyDigit = 8 - lowKeyDigits;  // of the low word's key digits 4-7
    const int highKeyDigits = std::min(keyLength, 8);
    for (const PackedKey& k : items) {
        for (int d = firstKeyDigit; d < 8; ++d) ++counts[size_t(d)][(k.low >> (8 * d)) & 0xFF];
        for (int d = 8 - highKeyDigits; d < 8; ++d) {
            ++counts[size_t(8 + d)][(k.high >> (8 * d)) & 0xFF];
        }
    }
    if (!inRecordOrder) {
        for (const PackedKey& k : items) {
            for (int d = 0; d < 4; ++d) ++counts[size_t(d)][(k.low >> (8 * d)) & 0xFF];
        }
    }
    std::vector<PackedKey> other(n);
    PackedKey* src = items.data();
    PackedKey* dst = other.data();
    auto pass = [&](int d) {
        const bool high = d >= 8;
        const int shift = 8 * (high ? d - 8 : d);
        const unsigned first = unsigned(((high ? src[0].high : src[0].low) >> shift) & 0xFF);
        if (counts[size_t(d)][first] == n) return;  // the same byte in every pair
        if (high) {
            Scatter<true>(src, dst, n, shift, counts[size_t(d)]);
        } else {
            Scatter<false>(src, dst, n, shift, counts[size_t(d)]);
        }
        std::swap(src, dst);
    };
    if (!inRecordOrder) {
        for (int d = 0; d < 4; ++d) pass(d);
    }
    for (int d = firstKeyDigit; d < 8; ++d) pass(d);
    for (int d = 16 - highKeyDigits; d < 16; ++d) pass(d);
    if (src != items.data()) items.swap(other);
}

void SortPacked(CdxKeyList& list, bool inRecordOrder) {
    const size_t len = size_t(list.keyLength);
    std::vector<PackedKey> items(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        uint8_t head[16] = {};
        std::memcpy(head, list.key(i), len);
        items[i] = {core::LoadBe64(head),
                    (core::LoadBe64(head + 8) & 0xFFFFFFFF00000000ull) | list.records[i]};
    }
    RadixSort(items, list.keyLength, inRecordOrder);
    for (size_t i = 0; i < items.size(); ++i) {
        uint8_t head[16];
        core::StoreBe64(head, items[i].high);
        core::StoreBe64(head + 8, items[i].low);
        std::memcpy(list.keys.data() + i * len, head, len);
        list.records[i] = uint32_t(items[i].low);
    }
}

// Any keys: items carry the first 8 key bytes as a number; only equal heads look at the rest
// of the key.
void SortCompared(CdxKeyList& list) {
    struct Item {
        uint64_t head;
        uint32_t index;
    };
    const size_t len = size_t(list.keyLength);
    std::vector<Item> items;
    items.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        uint8_t head[8] = {};
        std::memcpy(head, list.key(i), std::min<size_t>(len, 8));
        items.push_back({core::LoadBe64(head), uint32_t(i)});
    }
    std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
        if (a.head != b.head) return a.head < b.head;
        if (len > 8) {
            const int c = std::memcmp(list.key(a.index) + 8, list.key(b.index) + 8, len - 8);
            if (c != 0) return c < 0;
        }
        return list.records[a.index] < list.records[b.index];
    });
    std::vector<uint8_t> sortedKeys;
    std::vector<uint32_t> sortedRecords;
    sortedKeys.reserve(list.keys.size());
    sortedRecords.reserve(list.records.size());
    for (const Item& item : items) {
        sortedKeys.insert(sortedKeys.end(), list.key(item.index), list.key(item.index) + len);
        sortedRecords.push_back(list.records[item.index]);
    }
    list.keys = std::move(sortedKeys);
    list.records = std::move(sortedRecords);
}

}  // namespace

void CdxKeyList::Sort() {
    if (size() < 2) return;
    bool inRecordOrder = true;
    for (size_t i = 1; i < size() && inRecordOrder; ++i) {
        inRecordOrder = records[i - 1] < records[i];
    }
    if (SortByRanks(*this, inRecordOrder)) return;
    if (size_t(keyLength) <= kPackedKeyBytes) {
        SortPacked(*this, inRecordOrder);
        return;
    }
    SortCompared(*this);
}

}  // namespace xbase
