// Many numbers of one record at once, for readers that add up records (totals).
#include <algorithm>
#include <cstring>

#include "platform/xbase/db_server.h"
#include "platform/xbase/db_server_memo.h"
#include "platform/xbase/dbf_table.h"
#include "platform/xbase/field_codec.h"

namespace xbase {

// Takes the numbers from the loaded record m_record and keeps them per record number, so adding up
// the same records again skips the decoding. With no table open, out is left all zeros.
void DbServer::FieldNumbers(std::span<const int> positions, std::span<double> out) {
    std::fill(out.begin(), out.end(), 0.0);
    if (!m_table) return;
    if (!m_numberMemo) m_numberMemo = std::make_unique<NumberMemo>();
    NumberMemo& memo = *m_numberMemo;
    // Saved numbers are matched to positions by index alone, so another list makes them all
    // useless. The same clearing bounds the memo at kMaxRecords entries.
    if (!std::equal(positions.begin(), positions.end(), memo.positions.begin(),
                    memo.positions.end()) ||
        memo.records.size() >= NumberMemo::kMaxRecords) {
        memo.positions.assign(positions.begin(), positions.end());
        memo.records.clear();
    }
    // Record numbers start at 1, which leaves key 0 free for the end of file.
    const int64_t key = m_eof ? 0 : m_recNo;
    NumberMemo::Entry& entry = memo.records[key];
    const size_t n = std::min(positions.size(), out.size());
    // A hit needs equal record bytes, so an edited or reloaded record is decoded again without
    // anyone having to clear its entry.
    if (entry.numbers.size() == positions.size() && entry.bytes.size() == m_record.size() &&
        std::memcmp(entry.bytes.constData(), m_record.constData(), size_t(m_record.size())) ==
            0) {
        std::copy_n(entry.numbers.begin(), n, out.begin());
        return;
    }
    const std::vector<DbfField>& fields = m_table->fields();
    entry.numbers.assign(positions.size(), 0.0);
    for (size_t i = 0; i < positions.size(); ++i) {
        const int pos = positions[i];
        // Positions count from 1; one outside the table keeps its 0.0.
        if (pos < 1 || pos > int(fields.size())) continue;
        const DbfField& f = fields[size_t(pos - 1)];
        const char* p = m_record.constData() + f.offset;
        if (f.type == 'N') entry.numbers[i] = ReadNumberField(p, f.length);
        if (f.type == 'L') entry.numbers[i] = ReadLogicField(*p) ? 1.0 : 0.0;
    }
    // A copy of the bytes of its own: the record buffer is written over by the next read.
    if (entry.bytes.size() != m_record.size()) entry.bytes.resize(m_record.size());
    std::memcpy(entry.bytes.data(), m_record.constData(), size_t(m_record.size()));
    std::copy_n(entry.numbers.begin(), n, out.begin());
}

}  // namespace xbase
