#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/status.h"
#include "platform/xbase/fieldspec.h"
#include "platform/xbase/value.h"

// What a grid shows and edits: rows in the server's order, each standing for one record
// (a record of a table, or a row of an in-memory array). Positions of fields are 1-based;
// record numbers are the server's own, so an edit finds its record whatever order the rows
// were shown in.
// The rows are the grid pack's own (bArrayServer), so they keep its namespace; nothing here
// knows a widget: a grid showing the rows watches them through RowWatcher.
namespace grid {

class RowSource;

// What a source asks of a view bound to it (the grid implements it).
class RowWatcher {
public:
    virtual ~RowWatcher() = default;
    // Writes an open edit into its row; false when the typed text was refused.
    virtual bool EditCommit() = 0;
    // Reads its rows again.
    virtual void Refresh() = 0;
    // The source is ending before the view: the view lets go of it.
    virtual void SourceEnded(RowSource* source) = 0;
};

using Row = std::vector<xbase::Value>;
using Rows = std::vector<Row>;

class RowSource {
public:
    RowSource() = default;
    RowSource(const RowSource&) = delete;
    RowSource& operator=(const RowSource&) = delete;
    // Bound grids let go of a source that ends before them.
    virtual ~RowSource();

    virtual int FieldCount() const = 0;
    // The description of field `pos` (name, type, width, decimals); a blank one when out of
    // range.
    virtual xbase::FieldSpec Field(int pos) const = 0;

    // Rebuilds the rows from the server: its order, its appended and removed records.
    virtual void Reload() = 0;
    // True when the rows no longer follow the server (another order, other records).
    virtual bool NeedsReload() = 0;
    virtual int RowCount() const = 0;
    // The record of row `row` (0-based); 0 when out of range.
    virtual int64_t RecNoAt(int row) const = 0;
    // The row that shows record `recNo`, or -1.
    virtual int RowOf(int64_t recNo) = 0;
    // Forgets row `row` (a record found deleted while hidden).
    virtual void RemoveRow(int row) = 0;

    // The values of `fields` for each record of `recNos`; nullopt for a record that is not
    // to be shown (deleted while deleted records are hidden). Leaves the server where it was.
    virtual std::vector<std::optional<Row>> ReadRecords(const std::vector<int64_t>& recNos,
                                                        const std::vector<int>& fields) = 0;

    // The server's current record; 0 when it stands at its end.
    virtual int64_t CurrentRecNo() = 0;
    virtual void GoToRecNo(int64_t recNo) = 0;

    // An edit of record `recNo`: BeginEdit stands the server on it (and locks it where the
    // server needs locks), PutField changes a field of it, EndEdit writes it and releases
    // the lock. A failure leaves the record as it was.
    virtual bool Writable() const = 0;
    virtual core::Status BeginEdit(int64_t recNo) = 0;
    virtual core::Status PutField(int pos, const xbase::Value& value) = 0;
    virtual core::Status EndEdit() = 0;
    // Ends an edit without writing it, where the source can (a table under the program's
    // write policy); otherwise as EndEdit.
    virtual void CancelEdit() { (void)EndEdit(); }

    // Appends a blank record and stands on it; deletes record `recNo`.
    virtual core::Status AppendRecord() = 0;
    virtual core::Status DeleteRecord(int64_t recNo) = 0;

    // Views bound to this source hear of commits and refreshes asked of the server.
    void Attach(RowWatcher* grid);
    void Detach(RowWatcher* grid);

protected:
    // Lets every bound grid write an open edit into its row.
    void CommitGridEdits();
    // Lets every bound grid read its rows again.
    void RefreshGrids();

private:
    std::vector<RowWatcher*> m_grids;
};

}  // namespace grid
