/*
 * Presents a table server as numbered rows, using the record numbers of its current order and a
 * reverse map made on demand. The server has a single current record, so ReadRecords notes it and
 * returns there when done. A write goes through BeginShownEdit, PutField and then EndEdit or
 * CancelEdit, and is held either by the installed write policy or by this class's own record lock.
 * The edit remembers which one it began with, so a policy installed midway does not affect it.
 */
#include "platform/grid/table_source.h"

#include <utility>

#include <QCoreApplication>

#include "platform/xbase/db_server.h"

namespace grid {

TableSource::TableSource(xbase::DbServer* server) : m_server(server) { Reload(); }

TableSource::~TableSource() {
    if (m_editPolicy) CancelEdit();
}

int TableSource::FieldCount() const { return m_server->FCount(); }

xbase::FieldSpec TableSource::Field(int pos) const {
    // Field positions count from 1; one outside the table gives an empty description.
    if (pos < 1 || pos > FieldCount()) return {};
    return {m_server->FieldName(pos), m_server->FieldType(pos), m_server->FieldLen(pos),
            m_server->FieldDec(pos)};
}

void TableSource::Reload() {
    // The order's name and last record number are kept for NeedsReload to compare with the
    // server's later state.
    m_orderName = m_server->OrderName();
    m_lastRec = m_server->Used() ? m_server->LastRec() : 0;
    m_recNos = m_server->Used() ? m_server->OrderRecNos() : std::vector<int64_t>();
    m_rowOf.clear();
    m_rowOfValid = false;
}

bool TableSource::NeedsReload() {
    // A closed table calls for a reload only while rows of it are still listed.
    if (!m_server->Used()) return !m_recNos.empty();
    return m_server->OrderName() != m_orderName || m_server->LastRec() != m_lastRec;
}

int64_t TableSource::RecNoAt(int row) const {
    // 0 stands for "no such row", which callers test instead of checking the range themselves.
    return row >= 0 && row < RowCount() ? m_recNos[size_t(row)] : 0;
}

int TableSource::RowOf(int64_t recNo) {
    if (!m_rowOfValid) {
        m_rowOf.clear();
        m_rowOf.reserve(m_recNos.size());
        // emplace keeps the first entry, so a record listed twice is found at its earlier row.
        for (size_t i = 0; i < m_recNos.size(); ++i) m_rowOf.emplace(m_recNos[i], int(i));
        m_rowOfValid = true;
    }
    const auto it = m_rowOf.find(recNo);
    return it == m_rowOf.end() ? -1 : it->second;
}

void TableSource::RemoveRow(int row) {
    if (row < 0 || row >= RowCount()) return;
    m_recNos.erase(m_recNos.begin() + row);
    // Every row after the removed one has moved up, so the map no longer holds and is rebuilt at
    // the next RowOf.
    m_rowOfValid = false;
}

bool TableSource::GoToCounted(int64_t recNo) {
    // Moves to a record go through here so that RecordsRead counts them, including the move back
    // after a bulk read.
    ++m_recordsRead;
    return m_server->GoTo(recNo);
}

// Puts the server back on `recNo`; 0 stands it at its end as it was.
void TableSource::StandAt(int64_t recNo) {
    if (recNo == 0) {
        (void)m_server->GoTo(0);
        return;
    }
    (void)GoToCounted(recNo);
}

std::vector<std::optional<Row>> TableSource::ReadRecords(const std::vector<int64_t>& recNos,
                                                         const std::vector<int>& fields) {
    // Slot i answers recNos[i]. It stays empty when the record can't be reached or is deleted
    // while deleted records are hidden.
    std::vector<std::optional<Row>> out(recNos.size());
    if (!m_server->Used() || recNos.empty()) return out;
    // Taken before the loop moves the server; 0 records that it stood on no record.
    const int64_t back = CurrentRecNo();
    const bool hideDeleted = xbase::DbServer::DeletedHidden();
    for (size_t i = 0; i < recNos.size(); ++i) {
        if (!GoToCounted(recNos[i]) || m_server->Eof()) continue;
        if (hideDeleted && m_server->Deleted()) continue;
        Row row;
        row.reserve(fields.size());
        for (int pos : fields) row.push_back(m_server->FieldGet(pos));
        out[i] = std::move(row);
    }
    StandAt(back);
    return out;
}

int64_t TableSource::CurrentRecNo() {
    return m_server->Used() && !m_server->Eof() ? m_server->RecNo() : 0;
}

void TableSource::GoToRecNo(int64_t recNo) {
    // A server already on the record is left alone, which saves a read.
    if (m_server->Used() && recNo != CurrentRecNo()) StandAt(recNo);
}

bool TableSource::Writable() const { return m_server->Used() && !m_server->ReadOnly(); }

core::Status TableSource::BeginShownEdit(int64_t recNo, const ShownFields& shown) {
    // The edit state is cleared first and m_editRecNo set only at the end, so after a refused
    // begin PutField accepts nothing.
    m_editRecNo = 0;
    m_editLocked = false;
    m_editPolicy = nullptr;
    if (!Writable()) return ReadOnlyError();
    if (!GoToCounted(recNo) || m_server->Eof()) {
        // When the server reports no error, the record is simply not there; otherwise its own
        // error is passed on.
        return m_server->LastError().ok()
                   ? core::Status::NotFound(
                         QCoreApplication::translate("grid", "%1: record %2 is gone")
                             .arg(m_server->FileName())
                             .arg(recNo))
                         .With({.fault = core::Fault::kWorded})
                   : m_server->LastError();
    }
    // An installed policy does the locking itself, so no lock is taken here as well.
    if (TableWritePolicy* policy = CurrentTableWritePolicy()) {
        if (core::Status s = policy->Begin(*m_server, recNo, shown); !s.ok()) return s;
        m_editPolicy = policy;
    } else if (m_server->Shared()) {
        // Only a shared table needs the lock. A lock held elsewhere is reported in words for the
        // user, other errors as they come.
        if (core::Status s = m_server->RLock(recNo); !s.ok()) {
            if (!s.IsLocked()) return s;
            return core::Status::Locked(QCoreApplication::translate(
                                            "grid", "%1: record %2 is in use by another user")
                                            .arg(m_server->FileName())
                                            .arg(recNo))
                .With({.fault = core::Fault::kWorded});
        }
        m_editLocked = true;
    }
    m_editRecNo = recNo;
    return core::Status::Ok();
}

core::Status TableSource::PutField(int pos, const xbase::Value& value) {
    // Others can move the server during an edit; this check keeps the value from landing in a
    // different record.
    if (m_editRecNo == 0 || CurrentRecNo() != m_editRecNo) {
        return core::Status::InvalidArgument(
            QStringLiteral("%1: no record is being edited").arg(m_server->FileName()));
    }
    return m_server->FieldPut(pos, value);
}

core::Status TableSource::EndEdit() {
    core::Status s = core::Status::Ok();
    // The policy is forgotten before it is called, so one edit can't be ended twice.
    if (TableWritePolicy* policy = std::exchange(m_editPolicy, nullptr)) {
        s = policy->End(*m_server);
    } else {
        // Commits only while the server still stands on the edited record.
        if (m_editRecNo != 0 && CurrentRecNo() == m_editRecNo) s = m_server->Commit();
        if (m_editLocked) {
            // The lock is released even when the commit failed, and the commit's error is the one
            // returned; an unlock error shows only after a good commit.
            core::Status u = m_server->Unlock(m_editRecNo);
            if (s.ok()) s = u;
        }
    }
    m_editRecNo = 0;
    m_editLocked = false;
    return s;
}

void TableSource::CancelEdit() {
    if (TableWritePolicy* policy = std::exchange(m_editPolicy, nullptr)) {
        policy->Drop(*m_server);
        m_editRecNo = 0;
        return;
    }
    (void)EndEdit();
}

core::Status TableSource::AppendRecord() {
    if (!Writable()) return ReadOnlyError();
    TableWritePolicy* policy = CurrentTableWritePolicy();
    if (!policy) return m_server->Append(false);
    // A blank record of its own write: the window fills it through later edits.
    if (core::Status s = policy->BeginAppend(*m_server); !s.ok()) return s;
    return policy->End(*m_server);
}

core::Status TableSource::DeleteRecord(int64_t recNo) {
    // Deleting runs as an edit, so it is covered by the same policy or lock as a field write. No
    // shown values are passed, so a policy has none to compare.
    if (core::Status s = BeginEdit(recNo); !s.ok()) return s;
    core::Status s = m_server->Delete();
    if (!s.ok()) {
        // Lets go of the record before the failure is returned.
        CancelEdit();
        return s;
    }
    return EndEdit();
}

core::Status TableSource::ReadOnlyError() const {
    return core::Status::NotSupported(
        QCoreApplication::translate("grid", "%1: the table is open read-only")
            .arg(m_server->FileName()));
}

}  // namespace grid
