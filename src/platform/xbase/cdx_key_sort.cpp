// Sorting the flat key lists of bulk builds by (key bytes, record number).
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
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

// Least-significant-digit-first radix passes over the n items at `items`, with `scratch` as
// room for as many: pass d orders them by digitOf(item, d) (below `buckets`), keeping the
// order of items with the same digit, so after the last pass they are ordered by the digits
// read as one number, pass 0 lowest. The digits of every pass are counted in one read of the
// items, unless `counted` says the caller counted them into `counts` (passes × buckets) as
// it made them; a pass whose digit is the same in every item is left out. Returns where the
// sorted items are: `items` or `scratch`.
template <typename Item, typename DigitOf>
Item* RadixPasses(Item* items, Item* scratch, size_t n, int passes, size_t buckets,
                  BuildVector<uint32_t>& counts, const DigitOf& digitOf, bool counted = false) {
    if (n < 2 || passes <= 0) return items;
    if (!counted) {
        counts.assign(size_t(passes) * buckets, 0);
        for (size_t i = 0; i < n; ++i) {
            for (int d = 0; d < passes; ++d) ++counts[size_t(d) * buckets + digitOf(items[i], d)];
        }
    }
    Item* src = items;
    Item* dst = scratch;
    for (int d = 0; d < passes; ++d) {
        uint32_t* offsets = counts.data() + size_t(d) * buckets;
        if (offsets[digitOf(src[0], d)] == n) continue;  // one digit in every item
        uint32_t sum = 0;
        for (size_t b = 0; b < buckets; ++b) sum += std::exchange(offsets[b], sum);
        for (size_t i = 0; i < n; ++i) dst[offsets[digitOf(src[i], d)]++] = src[i];
        std::swap(src, dst);
    }
    return src;
}

// A key position where the keys differ, and the values it takes there in ascending order.
struct RankedPosition {
    int at = 0;
    int bits = 0;                      // enough for the rank of its greatest value
    std::array<uint8_t, 256> rank{};   // byte value -> its rank among the values taken
    std::array<uint8_t, 256> value{};  // rank -> byte value
};

// Keys of up to 16 bytes are written back from their ranks a group of positions at a time:
// the positions, last first, gather into groups of up to 11 bits of ranks, and for each group
// a table gives, for every value of its bits, the 16 bytes of a key with that group's bytes
// in place and zeros elsewhere. A key is then the bytes no key changes, or-ed with one entry
// per group: a few loads and one store instead of a lookup per position. False when the keys
// are longer or the groups too many; the caller writes them position by position then.
constexpr size_t kGroupTableBits = 11;
constexpr size_t kMostGroups = 4;

bool WriteBackByGroups(CdxKeyList& list, const uint64_t* items, int recordBits,
                       const std::vector<RankedPosition>& positions,
                       const std::vector<uint8_t>& firstKey, CdxSortRoom& room) {
    using Pair = CdxSortRoom::Pair;
    const size_t len = size_t(list.keyLength);
    const size_t n = list.size();
    // (Short lists are not worth the tables.)
    if (len > 16 || positions.empty() || n < (size_t(1) << kGroupTableBits)) return false;
    struct Group {
        int shift = 0;  // of its lowest bit in the ranks' number
        int bits = 0;
        size_t first = 0, end = 0;  // its positions, [first, end) in `positions`
    };
    std::vector<Group> groups;
    int shift = 0;
    for (size_t p = positions.size(); p-- > 0;) {
        const int bits = positions[p].bits;
        if (groups.empty() || groups.back().bits + bits > int(kGroupTableBits)) {
            if (groups.size() == kMostGroups) return false;
            groups.push_back(Group{shift, 0, p + 1, p + 1});
        }
        groups.back().bits += bits;
        groups.back().first = p;
        shift += bits;
    }
    // Each group's table: for every value of its bits, its positions' bytes.
    const size_t tableSize = size_t(1) << kGroupTableBits;
    room.pairs.resize(groups.size() * tableSize);
    for (size_t g = 0; g < groups.size(); ++g) {
        const Group& group = groups[g];
        Pair* table = room.pairs.data() + g * tableSize;
        for (size_t v = 0; v < (size_t(1) << group.bits); ++v) {
            uint8_t bytes[16] = {};
            uint64_t code = v;
            for (size_t p = group.end; p-- > group.first;) {
                const RankedPosition& pos = positions[p];
                bytes[pos.at] = pos.value[code & ((uint64_t(1) << pos.bits) - 1)];
                code >>= pos.bits;
            }
            std::memcpy(&table[v], bytes, 16);
        }
    }
    // The bytes no key changes, zero where some do.
    uint8_t baseBytes[16] = {};
    std::memcpy(baseBytes, firstKey.data(), len);
    for (const RankedPosition& pos : positions) baseBytes[pos.at] = 0;
    Pair base;
    std::memcpy(&base, baseBytes, 16);
    // The groups' shifts (the record number's bits included), masks and tables, at hand in
    // locals, and the loop below made for their count.
    const Pair* tables[kMostGroups] = {};
    int shifts[kMostGroups] = {};
    uint64_t masks[kMostGroups] = {};
    const size_t groupCount = groups.size();
    for (size_t g = 0; g < groupCount; ++g) {
        tables[g] = room.pairs.data() + g * tableSize;
        shifts[g] = recordBits + groups[g].shift;
        masks[g] = (uint64_t(1) << groups[g].bits) - 1;
    }
    const uint64_t recordMask = recordBits == 0 ? 0 : ~uint64_t(0) >> (64 - recordBits);
    // Each key is written 16 bytes wide, the bytes past its end landing in the next key's
    // place before that key is written; the last keys, where that would leave the list, go
    // through a buffer.
    uint8_t* keys = list.keys.data();
    uint32_t* records = list.records.data();
    const size_t wide = n * len >= 16 ? (n * len - 16) / len + 1 : 0;  // keys with 16 bytes left
    auto writeBack = [&](auto count) {
        constexpr size_t kGroups = decltype(count)::value;
        auto keyOf = [&](uint64_t item) {
            Pair key = base;
#pragma GCC unroll 4
            for (size_t g = 0; g < kGroups; ++g) {
                const Pair& part = tables[g][(item >> shifts[g]) & masks[g]];
                key.high |= part.high;
                key.low |= part.low;
            }
            return key;
        };
        size_t i = 0;
        for (; i < wide; ++i) {
            const Pair key = keyOf(items[i]);
            std::memcpy(keys + i * len, &key, 16);
            records[i] = uint32_t(items[i] & recordMask);
        }
        for (; i < n; ++i) {
            const Pair key = keyOf(items[i]);
            std::memcpy(keys + i * len, &key, len);
            records[i] = uint32_t(items[i] & recordMask);
        }
    };
    switch (groupCount) {
        case 1: writeBack(std::integral_constant<size_t, 1>()); break;
        case 2: writeBack(std::integral_constant<size_t, 2>()); break;
        case 3: writeBack(std::integral_constant<size_t, 3>()); break;
        default: writeBack(std::integral_constant<size_t, kMostGroups>()); break;
    }
    return true;
}

// Runs f(std::integral_constant<size_t, v>) for the counts of varying positions whose loops
// are unrolled (the positions' offsets then stay in registers), f(integral_constant<0>)
// for any other count.
constexpr size_t kMostUnrolled = 10;

template <typename F, size_t... kCounts>
void ForVaryingCountOf(size_t v, F&& f, std::index_sequence<kCounts...>) {
    const bool unrolled = ((v == kCounts + 1 ? (f(std::integral_constant<size_t, kCounts + 1>()),
                                                true)
                                             : false) ||
                           ...);
    if (!unrolled) f(std::integral_constant<size_t, 0>());
}

template <typename F>
void ForVaryingCount(size_t v, F&& f) {
    ForVaryingCountOf(v, f, std::make_index_sequence<kMostUnrolled>());
}

// The keys of a tag mostly differ in a few positions, each taking few values: the blanks
// and digits of right-aligned numbers, a code's letters. Each such position becomes a field
// of a number holding the rank of its byte among the values the position takes, in as few
// bits as they need, the key's first position highest: those numbers order as the keys do.
// With the record number below them every pair is one 64-bit value, sorted in a few radix
// passes (none over the record number when the pairs came in record order), and the keys are
// written back from their ranks. False (the list untouched) when the fields and the record
// number need more than 64 bits.
//
// Each pass over the keys does little per key: the positions that differ are found a word at
// a time, the values they take marked in one table per position, and each key's number is
// the or of one looked-up word per position (its rank already in place).
bool SortByRanks(CdxKeyList& list, bool inRecordOrder, CdxSortRoom& room) {
    const size_t n = list.size();
    const size_t len = size_t(list.keyLength);
    const uint8_t* keys = list.keys.data();
    uint32_t maxRecord = 0;
    if (inRecordOrder) {
        maxRecord = list.records.back();
    } else {
        for (const uint32_t r : list.records) maxRecord = std::max(maxRecord, r);
    }
    const int recordBits = std::bit_width(maxRecord);

    // The positions where some key differs from the first, eight bytes at a time (in the
    // machine's byte order: only which bytes differ matters) while a word read from the key
    // stays inside the list (its bytes past the key's length belong to the next key and are
    // never looked at), then byte by byte.
    const size_t words = (len + 7) / 8;
    std::vector<uint8_t> firstKey(words * 8, 0);
    std::memcpy(firstKey.data(), keys, len);
    std::vector<uint64_t> first(words), differ(words, 0);
    std::memcpy(first.data(), firstKey.data(), words * 8);
    const size_t total = n * len;
    const size_t wordEnd = total >= 8 * words ? (total - 8 * words) / len + 1 : 0;
    size_t next = 1;
    auto load = [](const uint8_t* p) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        return w;
    };
    if (words == 1) {
        uint64_t d = 0;
        for (; next < wordEnd; ++next) d |= load(keys + next * len) ^ first[0];
        differ[0] = d;
    } else if (words == 2) {
        uint64_t d0 = 0, d1 = 0;
        for (; next < wordEnd; ++next) {
            const uint8_t* k = keys + next * len;
            d0 |= load(k) ^ first[0];
            d1 |= load(k + 8) ^ first[1];
        }
        differ[0] = d0;
        differ[1] = d1;
    } else {
        for (; next < wordEnd; ++next) {
            const uint8_t* k = keys + next * len;
            for (size_t w = 0; w < words; ++w) differ[w] |= load(k + 8 * w) ^ first[w];
        }
    }
    std::vector<uint8_t> differBytes(words * 8);
    std::memcpy(differBytes.data(), differ.data(), words * 8);
    for (; next < n; ++next) {
        const uint8_t* k = list.key(next);
        for (size_t at = 0; at < len; ++at) differBytes[at] |= uint8_t(k[at] ^ firstKey[at]);
    }
    std::vector<int> varying;
    for (size_t at = 0; at < len; ++at) {
        if (differBytes[at] != 0) varying.push_back(int(at));
    }
    if (int(varying.size()) + recordBits > 64) return false;
    const size_t v = varying.size();

    // The values each varying position takes. A mark is stored only when not yet set: after
    // the first keys every value is marked, and a load and a branch cost less than a store
    // per position that the key loads behind it wait on.
    std::vector<uint8_t> seen(v * 256, 0);
    ForVaryingCount(v, [&](auto count) {
        constexpr size_t kCount = decltype(count)::value;
        size_t at[kMostUnrolled];
        for (size_t p = 0; p < std::min(v, kMostUnrolled); ++p) at[p] = size_t(varying[p]);
        uint8_t* rows = seen.data();
        const uint8_t* const end = keys + n * len;
        for (const uint8_t* k = keys; k != end; k += len) {
            if constexpr (kCount == 0) {
                for (size_t p = 0; p < v; ++p) rows[p * 256 + k[varying[p]]] = 1;
            } else {
#pragma GCC unroll 16
                for (size_t p = 0; p < kCount; ++p) {
                    uint8_t& mark = rows[p * 256 + k[at[p]]];
                    if (!mark) mark = 1;
                }
            }
        }
    });
    std::vector<RankedPosition> positions(v);
    int codeBits = 0;
    for (size_t p = 0; p < v; ++p) {
        RankedPosition& pos = positions[p];
        pos.at = varying[p];
        int rank = 0;
        for (int b = 0; b < 256; ++b) {
            if (!seen[p * 256 + size_t(b)]) continue;
            pos.rank[size_t(b)] = uint8_t(rank);
            pos.value[size_t(rank)] = uint8_t(b);
            ++rank;
        }
        pos.bits = std::bit_width(unsigned(rank - 1));
        codeBits += pos.bits;
    }
    if (codeBits + recordBits > 64) return false;

    // Each position's rank as a word with the rank in its place above the record number.
    std::vector<uint64_t> placed(v * 256, 0);
    for (size_t p = 0, shift = size_t(recordBits) + size_t(codeBits); p < v; ++p) {
        const RankedPosition& pos = positions[p];
        shift -= size_t(pos.bits);
        for (int b = 0; b < 256; ++b) {
            placed[p * 256 + size_t(b)] = uint64_t(pos.rank[size_t(b)]) << shift;
        }
    }

    // The bits above the record number, and the record number's too unless the pairs came in
    // its order, in passes of up to 11 bits: 2,048 counters a pass stay in the cache.
    const int from = inRecordOrder ? recordBits : 0;
    const int bits = recordBits + codeBits - from;
    const int passes = (bits + 10) / 11;
    const int width = passes > 0 ? (bits + passes - 1) / passes : 0;
    const uint64_t mask = (uint64_t(1) << width) - 1;
    const size_t buckets = size_t(1) << width;
    auto digitOf = [from, width, mask](uint64_t item, int d) {
        return size_t((item >> (from + d * width)) & mask);
    };
    // The numbers are counted for the passes as they are made, while each is at hand.
    room.counts.assign(size_t(passes) * buckets, 0);
    room.ranked.resize(n);
    // The passes' scratch: the key list's own room where it holds as many words, since the
    // keys are read only for their ranks and written back from them at the end; a first build
    // so maps no pages for it. (Bytes of a char type may be written as any type.)
    const bool scratchInKeys = list.keys.size() >= n * sizeof(uint64_t) &&
                               reinterpret_cast<uintptr_t>(list.keys.data()) % alignof(uint64_t) == 0;
    uint64_t* scratch = nullptr;
    if (scratchInKeys) {
        scratch = reinterpret_cast<uint64_t*>(list.keys.data());
    } else {
        room.rankedScratch.resize(n);
        scratch = room.rankedScratch.data();
    }
    uint64_t* items = room.ranked.data();
    uint32_t* counts = room.counts.data();
    const uint32_t* records = list.records.data();
    const uint64_t* table = placed.data();
    auto rank = [&](auto count, auto passCount) {
        constexpr size_t kCount = decltype(count)::value;
        constexpr int kPasses = decltype(passCount)::value;  // 0: `passes`
        size_t at[kMostUnrolled];
        for (size_t p = 0; p < std::min(v, kMostUnrolled); ++p) at[p] = size_t(varying[p]);
        for (size_t i = 0; i < n; ++i) {
            const uint8_t* k = keys + i * len;
            uint64_t item = records[i];
            if constexpr (kCount == 0) {
                for (size_t p = 0; p < v; ++p) item |= table[p * 256 + k[varying[p]]];
            } else {
#pragma GCC unroll 16
                for (size_t p = 0; p < kCount; ++p) item |= table[p * 256 + k[at[p]]];
            }
            items[i] = item;
            if constexpr (kPasses == 0) {
                for (int d = 0; d < passes; ++d) ++counts[size_t(d) * buckets + digitOf(item, d)];
            } else {
#pragma GCC unroll 4
                for (int d = 0; d < kPasses; ++d) ++counts[size_t(d) * buckets + digitOf(item, d)];
            }
        }
    };
    // The usual two passes (up to 22 bits of ranks) with their counting unrolled too.
    ForVaryingCount(v, [&](auto count) {
        if (passes == 2) {
            rank(count, std::integral_constant<int, 2>());
        } else {
            rank(count, std::integral_constant<int, 0>());
        }
    });
    items = RadixPasses(items, scratch, n, passes, buckets, room.counts, digitOf, true);
    if (scratchInKeys && items == scratch) {
        // An odd count of passes left them in the keys' room, where the keys go back now.
        std::memcpy(room.ranked.data(), items, n * sizeof(uint64_t));
        items = room.ranked.data();
    }

    if (WriteBackByGroups(list, items, recordBits, positions, firstKey, room)) return true;
    const uint64_t recordMask = recordBits == 0 ? 0 : ~uint64_t(0) >> (64 - recordBits);
    for (size_t i = 0; i < n; ++i) {
        uint8_t* k = list.keys.data() + i * len;
        std::memcpy(k, firstKey.data(), len);  // the positions where no key differs
        uint64_t code = items[i] >> recordBits;
        for (auto pos = positions.rbegin(); pos != positions.rend(); ++pos) {
            k[pos->at] = pos->value[code & ((uint64_t(1) << pos->bits) - 1)];
            code >>= pos->bits;
        }
    }
    for (size_t i = 0; i < n; ++i) list.records[i] = uint32_t(items[i] & recordMask);
    return true;
}

// Keys of up to 12 bytes sort with their record number packed behind them into one 128-bit
// value (high: key bytes 0-7; low: key bytes 8-11, then the record number): the sorted values
// give keys and records back without looking anything up.
constexpr size_t kPackedKeyBytes = 12;

void SortPacked(CdxKeyList& list, bool inRecordOrder, CdxSortRoom& room) {
    using Pair = CdxSortRoom::Pair;
    const size_t len = size_t(list.keyLength);
    const size_t n = list.size();
    room.pairs.resize(n);
    room.pairsScratch.resize(n);
    Pair* items = room.pairs.data();
    for (size_t i = 0; i < n; ++i) {
        uint8_t head[16] = {};
        std::memcpy(head, list.key(i), len);
        items[i] = {core::LoadBe64(head),
                    (core::LoadBe64(head + 8) & 0xFFFFFFFF00000000ull) | list.records[i]};
    }
    // Byte digits, least significant first: the record number's four bytes unless the pairs
    // came in its order, then the key's bytes from its last (a byte all keys share costs no
    // pass).
    std::vector<int> shifts;  // of the low word (0-63) or the high word (64-127)
    if (!inRecordOrder) {
        for (int b = 0; b < 4; ++b) shifts.push_back(8 * b);
    }
    for (int k = std::min<int>(int(len), int(kPackedKeyBytes)) - 1; k >= 0; --k) {
        shifts.push_back(k < 8 ? 64 + 8 * (7 - k) : 8 * (11 - k) + 32);
    }
    items = RadixPasses(items, room.pairsScratch.data(), n, int(shifts.size()), 256,
                        room.counts, [&](const Pair& p, int d) {
                            const int shift = shifts[size_t(d)];
                            return size_t(((shift >= 64 ? p.high : p.low) >> (shift & 63)) &
                                          0xFF);
                        });
    for (size_t i = 0; i < n; ++i) {
        uint8_t head[16];
        core::StoreBe64(head, items[i].high);
        core::StoreBe64(head + 8, items[i].low);
        std::memcpy(list.keys.data() + i * len, head, len);
        list.records[i] = uint32_t(items[i].low);
    }
}

// Any keys: items carry the first 8 key bytes as a number beside the key's index; only equal
// heads look at the rest of the key.
void SortCompared(CdxKeyList& list, CdxSortRoom& room) {
    using Pair = CdxSortRoom::Pair;  // high: the key's first 8 bytes; low: its index
    const size_t len = size_t(list.keyLength);
    const size_t n = list.size();
    room.pairs.resize(n);
    for (size_t i = 0; i < n; ++i) {
        uint8_t head[8] = {};
        std::memcpy(head, list.key(i), std::min<size_t>(len, 8));
        room.pairs[i] = {core::LoadBe64(head), uint64_t(i)};
    }
    std::sort(room.pairs.begin(), room.pairs.end(), [&](const Pair& a, const Pair& b) {
        if (a.high != b.high) return a.high < b.high;
        if (len > 8) {
            const int c = std::memcmp(list.key(a.low) + 8, list.key(b.low) + 8, len - 8);
            if (c != 0) return c < 0;
        }
        return list.records[a.low] < list.records[b.low];
    });
    room.keys.resize(n * len);
    room.records.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const size_t from = size_t(room.pairs[i].low);
        std::memcpy(room.keys.data() + i * len, list.key(from), len);
        room.records[i] = list.records[from];
    }
    // The lists trade places: the old order's memory stays in the room for the next sort.
    list.keys.swap(room.keys);
    list.records.swap(room.records);
}

}  // namespace

void CdxKeyList::Sort(CdxSortRoom* room, bool recordsAscend) {
    if (size() < 2) return;
    bool inRecordOrder = true;
    if (recordsAscend) {
        Q_ASSERT(std::adjacent_find(records.begin(), records.end(), std::greater_equal<>()) ==
                 records.end());
    } else {
        for (size_t i = 1; i < size() && inRecordOrder; ++i) {
            inRecordOrder = records[i - 1] < records[i];
        }
    }
    if (SortByRanks(*this, inRecordOrder, *room)) return;
    if (size_t(keyLength) <= kPackedKeyBytes) {
        SortPacked(*this, inRecordOrder, *room);
        return;
    }
    SortCompared(*this, *room);
}

}  // namespace xbase
