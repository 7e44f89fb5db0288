// Counting what each tag holds against what the table says it should hold, and checking
// each key against the one its record gives now.
#include <algorithm>
#include <cstring>

#include "platform/xbase/db_orders.h"
#include "platform/xbase/db_server.h"
#include "platform/xbase/dbf_table.h"

namespace xbase {

core::Result<std::vector<std::pair<int64_t, int64_t>>> DbOrders::Counts() {
    std::vector<std::pair<int64_t, int64_t>> counts;
    const int64_t n = m_table->recordCount();
    bool anyCondition = false;
    for (const TagState& t : m_tags) {
        auto keys = CdxOrder(m_bag.get(), t.tag).KeyCount();
        if (!keys) return keys.status();
        // A tag without a condition should hold every record, so its count is known at once; the
        // others start at 0 and are counted in the pass below.
        counts.emplace_back(*keys, t.condition.isEmpty() ? n : 0);
        anyCondition = anyCondition || !t.condition.isEmpty();
    }
    // Without conditions the records need not be read at all.
    if (!anyCondition) return counts;
    // One pass serves all tags with a condition, however many there are; an evaluation error in
    // one of them ends the count.
    core::Status st = m_table->ForEachRecord([&](int64_t rec, const char* record) {
        for (size_t i = 0; i < m_tags.size(); ++i) {
            if (m_tags[i].condition.isEmpty()) continue;
            auto in = InTag(m_tags[i].condition, rec, record);
            if (!in) return in.status();
            if (*in) ++counts[i].second;
        }
        return core::Status::Ok();
    });
    if (!st.ok()) return st;
    return counts;
}

core::Result<std::vector<DbOrders::Check>> DbOrders::CheckKeys() {
    const int64_t n = m_table->recordCount();
    // What each tag should hold, from one pass over the records: the key of every record
    // its condition admits, flat by record number.
    struct Expected {
        std::vector<uint8_t> keys;
        std::vector<uint8_t> admitted;  // 1 per admitted record, by record number
    };
    std::vector<Expected> expected(m_tags.size());
    std::vector<Check> checks(m_tags.size());
    for (size_t i = 0; i < m_tags.size(); ++i) {
        // Room for every record, admitted or not, so that a key's place follows from its record
        // number alone. A million records with 10-byte keys take 10 million bytes for that tag.
        expected[i].keys.resize(size_t(n) * size_t(m_tags[i].tag->keyLength()));
        // One element more than there are records, so that record numbers, which start at 1, index
        // it directly; element 0 stays unused.
        expected[i].admitted.assign(size_t(n) + 1, 0);
    }
    core::Status read = m_table->ForEachRecord([&](int64_t rec, const char* record) {
        for (size_t i = 0; i < m_tags.size(); ++i) {
            const TagState& t = m_tags[i];
            auto in = InTag(t.condition, rec, record);
            if (!in) return in.status();
            if (!*in) continue;
            const size_t length = size_t(t.tag->keyLength());
            // Keys are placed from record 1 at offset 0: with 10-byte keys, record 3 has bytes 20
            // to 29.
            uint8_t* slot = expected[i].keys.data() + size_t(rec - 1) * length;
            if (t.builder.valid()) {
                t.builder.Build(record, slot);
            } else {
                auto key = KeyOf(t, rec, record);
                if (!key) return key.status();
                // Copies no more than the slot holds; a shorter key leaves the rest of its slot at
                // the zeros resize put there.
                std::memcpy(slot, key->constData(), std::min(length, size_t(key->size())));
            }
            expected[i].admitted[size_t(rec)] = 1;
            ++checks[i].records;
        }
        return core::Status::Ok();
    });
    if (!read.ok()) return read;
    // Then each tag walked once: a key matches when its record is admitted, is met for the
    // first time, and gives that very key now.
    for (size_t i = 0; i < m_tags.size(); ++i) {
        CdxTag* tag = m_tags[i].tag;
        const size_t length = size_t(tag->keyLength());
        Check& check = checks[i];
        std::vector<uint8_t>& admitted = expected[i].admitted;  // 2 once its key was met
        core::Status s = m_bag->Read([&]() -> core::Status {
            // Counters and marks are set afresh inside the callback, so the result stays right
            // even if Read runs it more than once.
            check.keys = 0;
            check.mismatched = 0;
            check.missing = 0;
            int64_t matched = 0;
            // Turns a 2 from an earlier walk back into 1, while records not admitted keep their 0.
            for (uint8_t& a : admitted) a = a != 0 ? 1 : 0;
            CdxCursor c;
            if (auto st = tag->tree().First(&c); !st.ok()) return st;
            while (c.valid) {
                ++check.keys;
                const int64_t rec = c.record;
                // The order of the tests matters: the range check guards the index into admitted,
                // and the length check guards the memcmp. Requiring exactly 1 turns away both
                // records the condition leaves out and records whose key was already met.
                const bool fits = rec >= 1 && rec <= n && admitted[size_t(rec)] == 1 &&
                                  size_t(c.key.size()) == length &&
                                  std::memcmp(c.key.constData(),
                                              expected[i].keys.data() + size_t(rec - 1) * length,
                                              length) == 0;
                if (fits) {
                    admitted[size_t(rec)] = 2;
                    ++matched;
                } else {
                    // Counts stale keys, second keys for a record, and keys for records outside
                    // the table or the condition.
                    ++check.mismatched;
                }
                if (auto st = tag->tree().Next(&c); !st.ok()) return st;
            }
            // A stale key shows twice, as a mismatch and as a missing key. With 100 admitted
            // records and 100 keys, one of them stale, 99 match, 1 is mismatched and 1 is missing.
            check.missing = check.records - matched;
            return core::Status::Ok();
        });
        if (!s.ok()) return s;
    }
    return checks;
}

core::Result<std::vector<DbServer::TagCheck>> DbServer::OrderCheck() {
    if (!m_table) return Fail(NotOpenError());
    std::vector<TagCheck> out;
    // A table without orders is no error and gives an empty list.
    if (!m_orders) return out;
    // The pending record is written first, so that the check compares the keys with its latest
    // bytes.
    if (auto s = FlushRecord(); !s.ok()) return Fail(s);
    if (m_shared) {
        // Others may have appended or changed records in a shared table, so the header is read
        // again and cached data dropped before the pass.
        if (auto s = m_table->RefreshHeader(); !s.ok()) return Fail(s);
        m_table->InvalidateCache();
    }
    auto checks = m_orders->CheckKeys();
    if (!checks) return Fail(checks.status());
    for (int i = 0; i < m_orders->count(); ++i) {
        // CheckKeys returns its results in the order of the tags, so one index serves both.
        const DbOrders::Check& c = (*checks)[size_t(i)];
        out.push_back({m_orders->name(i), c.keys, c.records, c.mismatched, c.missing});
    }
    return out;
}

core::Result<std::vector<DbServer::TagCount>> DbServer::OrderCounts() {
    if (!m_table) return Fail(NotOpenError());
    std::vector<TagCount> out;
    if (!m_orders) return out;
    // As in OrderCheck, the pending record must be written before it can be counted.
    if (auto s = FlushRecord(); !s.ok()) return Fail(s);
    if (m_shared) {
        if (auto s = m_table->RefreshHeader(); !s.ok()) return Fail(s);
    }
    auto counts = m_orders->Counts();
    if (!counts) return Fail(counts.status());
    for (int i = 0; i < m_orders->count(); ++i) {
        out.push_back({m_orders->name(i), (*counts)[size_t(i)].first,
                       (*counts)[size_t(i)].second});
    }
    return out;
}

}  // namespace xbase
