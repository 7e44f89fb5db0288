// Counting what each tag holds against what the table says it should hold.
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
        counts.emplace_back(*keys, t.condition.isEmpty() ? n : 0);
        anyCondition = anyCondition || !t.condition.isEmpty();
    }
    if (!anyCondition) return counts;
    QByteArray bytes(m_table->recordLength(), ' ');
    for (int64_t rec = 1; rec <= n; ++rec) {
        if (auto s = m_table->ReadRecord(rec, bytes.data(), false); !s.ok()) return s;
        for (size_t i = 0; i < m_tags.size(); ++i) {
            if (m_tags[i].condition.isEmpty()) continue;
            auto in = InTag(m_tags[i].condition, rec, bytes.constData());
            if (!in) return in.status();
            if (*in) ++counts[i].second;
        }
    }
    return counts;
}

core::Result<std::vector<DbServer::TagCount>> DbServer::OrderCounts() {
    if (!m_table) return Fail(NotOpenError());
    std::vector<TagCount> out;
    if (!m_orders) return out;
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
