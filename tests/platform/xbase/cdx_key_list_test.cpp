// Sorting the flat key lists of bulk builds: every key length and record order gives the
// order of (key bytes, record number).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "platform/xbase/cdx_tree.h"

namespace {

using xbase::CdxKeyList;

struct SortCase {
    int keyLength;
    size_t count;
    int alphabet;           // distinct byte values per key position (few: many equal keys)
    bool recordsAscending;  // as a table scan gives them
    int every = 1;          // only every so many key positions vary
    size_t distinct = 0;    // keys drawn from so many (0: each made afresh)
    bool wideRecord = true;  // one record number of 32 bits among them
};

TEST(CdxKeyList, SortsByKeyBytesThenRecord) {
    const SortCase cases[] = {
        {1, 50, 3, true},     {6, 100, 4, false},   {8, 5000, 3, true},
        {10, 5000, 4, true},  {10, 5000, 4, false}, {12, 3000, 256, false},
        {13, 3000, 2, true},  {30, 4000, 3, false}, {240, 1500, 2, true},
        // Few varying positions in long keys; exactly 64 bits of ranks and record numbers;
        // lists so short that a word read from a key would leave the list.
        {240, 2000, 3, false, 16}, {32, 3000, 3, false, 2}, {1, 2, 2, true}, {3, 7, 3, false},
        // Lists long enough that short keys are written back a group of positions at a time:
        // keys shorter than a word, of exactly 16 bytes, with constant bytes between.
        {3, 4000, 3, false}, {16, 4000, 2, true}, {5, 2500, 4, true, 2},
        // Many equal keys whose bytes take too many values for 64 bits beside the records.
        {12, 3000, 256, false, 1, 40}, {20, 3000, 256, false, 1, 40},
        // Keys of a word or more sorted in an odd count of radix passes (one: records in
        // order and few ranks; three: wide records beside them), whose sorted pairs end in
        // the room the keys themselves are written back to.
        {10, 3000, 2, true, 10, 0, false}, {8, 5000, 2, true, 4, 0, false},
        {10, 3000, 2, false, 10}, {16, 4000, 4, true, 1, 0, false},
    };
    std::mt19937 rng(11);
    for (const SortCase& c : cases) {
        SCOPED_TRACE(c.keyLength);
        CdxKeyList list;
        list.keyLength = c.keyLength;
        std::vector<std::pair<std::string, uint32_t>> model;
        std::vector<uint32_t> records(c.count);
        for (size_t i = 0; i < c.count; ++i) records[i] = uint32_t(i * 3 + 1);
        if (!c.recordsAscending) std::shuffle(records.begin(), records.end(), rng);
        if (c.wideRecord) records[c.count / 2] = 0xFFFFFFF0u;  // wide record numbers too
        auto makeKey = [&] {
            std::string key(size_t(c.keyLength), ' ');
            // Mostly constant bytes with a few varying positions, as right-aligned numbers.
            for (size_t at = 0; at < key.size(); ++at) {
                char& b = key[at];
                if (at % size_t(c.every) == 0 && rng() % 3 == 0) {
                    b = char(0x20 + 0x5F * int(rng() % unsigned(c.alphabet)));
                }
            }
            if (c.alphabet == 256) key[0] = char(rng() % 256);
            return key;
        };
        std::vector<std::string> pool(c.distinct);
        for (std::string& key : pool) key = makeKey();
        for (size_t i = 0; i < c.count; ++i) {
            const std::string key = pool.empty() ? makeKey() : pool[rng() % pool.size()];
            list.Add(reinterpret_cast<const uint8_t*>(key.data()), records[i]);
            model.emplace_back(key, records[i]);
        }
        list.Sort();
        std::sort(model.begin(), model.end(), [](const auto& a, const auto& b) {
            const auto ua = reinterpret_cast<const unsigned char*>(a.first.data());
            const auto ub = reinterpret_cast<const unsigned char*>(b.first.data());
            const bool less = std::lexicographical_compare(ua, ua + a.first.size(), ub,
                                                           ub + b.first.size());
            if (less || a.first != b.first) return less;
            return a.second < b.second;
        });
        ASSERT_EQ(list.size(), model.size());
        for (size_t i = 0; i < model.size(); ++i) {
            ASSERT_EQ(std::string(reinterpret_cast<const char*>(list.key(i)), size_t(c.keyLength)),
                      model[i].first)
                << i;
            ASSERT_EQ(list.records[i], model[i].second) << i;
        }
    }
}

}  // namespace
