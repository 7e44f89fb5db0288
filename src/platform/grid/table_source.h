#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <QString>

#include "platform/grid/table_write_policy.h"
#include "platform/rows/row_source.h"

namespace xbase {
class DbServer;
}

// The rows of a grid bound to a table server: one per key of the server's controlling order
// (one per record in record order). The key walk places the rows without reading a record;
// records are read only for the rows a grid shows, and a record found deleted while deleted
// records are hidden is dropped from the rows then.
namespace grid {

class TableSource : public RowSource {
public:
    // REQUIRES: `server` outlives this source (or the grid is bound elsewhere first).
    explicit TableSource(xbase::DbServer* server);
    // An edit still under way (its grid bound anew meanwhile) is let go unwritten.
    ~TableSource() override;

    xbase::DbServer* server() const { return m_server; }

    int FieldCount() const override;
    xbase::FieldSpec Field(int pos) const override;
    void Reload() override;
    bool NeedsReload() override;
    int RowCount() const override { return int(m_recNos.size()); }
    int64_t RecNoAt(int row) const override;
    int RowOf(int64_t recNo) override;
    void RemoveRow(int row) override;
    std::vector<std::optional<Row>> ReadRecords(const std::vector<int64_t>& recNos,
                                                const std::vector<int>& fields) override;
    int64_t CurrentRecNo() override;
    void GoToRecNo(int64_t recNo) override;
    bool Writable() const override;
    core::Status BeginEdit(int64_t recNo) override { return BeginShownEdit(recNo, {}); }
    // BeginEdit of a record the grid showed as `shown`: with the program's write policy
    // (table_write_policy.h), a record changed since is refused.
    core::Status BeginShownEdit(int64_t recNo, const ShownFields& shown);
    core::Status PutField(int pos, const xbase::Value& value) override;
    core::Status EndEdit() override;
    void CancelEdit() override;
    core::Status AppendRecord() override;
    core::Status DeleteRecord(int64_t recNo) override;

    // Records read from the table since this source was made (for the speed checks).
    int64_t RecordsRead() const { return m_recordsRead; }

private:
    bool GoToCounted(int64_t recNo);
    core::Status ReadOnlyError() const;
    void StandAt(int64_t recNo);

    xbase::DbServer* m_server;
    std::vector<int64_t> m_recNos;
    std::unordered_map<int64_t, int> m_rowOf;  // built when first asked
    bool m_rowOfValid = false;
    QString m_orderName;
    int64_t m_lastRec = 0;
    int64_t m_recordsRead = 0;
    int64_t m_editRecNo = 0;
    bool m_editLocked = false;
    TableWritePolicy* m_editPolicy = nullptr;  // the policy of the edit under way
};

}  // namespace grid
