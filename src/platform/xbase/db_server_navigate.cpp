#include <cstring>

#include "platform/xbase/db_server.h"
#include "platform/xbase/db_orders.h"
#include "platform/xbase/dbf_table.h"
#include "platform/xbase/transaction.h"

// Cursor movement. Every move goes through the four Order* functions, so an index order
// only has to drive those.
namespace xbase {

void DbServer::LoadBlank() {
    std::memset(m_record.data(), ' ', m_record.size());
    m_pendingMemos.clear();
}

core::Status DbServer::Load(int64_t recNo, bool fresh) {
    m_pendingMemos.clear();
    if (m_tx) {
        // A record this save wrote reads as written.
        if (const Transaction::Staged* s = m_tx->Find(*this, recNo)) {
            std::memcpy(m_record.data(), s->record.constData(), size_t(m_record.size()));
            for (const auto& [field, text] : s->memos) m_pendingMemos.push_back({field, text});
            return core::Status::Ok();
        }
    }
    // An index order may lead to a record another program appended after the count was read.
    if (m_shared && recNo > m_table->recordCount()) {
        if (auto st = m_table->RefreshHeader(); !st.ok()) return st;
    }
    return m_table->ReadRecord(recNo, m_record.data(), fresh);
}

core::Status DbServer::RefreshIfShared() {
    if (!m_shared) return core::Status::Ok();
    m_table->InvalidateCache();
    // In a pass the known count stands; Load reads the header when an order leads past it.
    if (m_trusting) return core::Status::Ok();
    return m_table->RefreshHeader();
}

int64_t DbServer::RecNo() {
    if (m_appendPending) (void)Fail(FlushRecord());
    return m_recNo;
}

DbServer::Position DbServer::SavePosition() {
    if (m_appendPending) (void)Fail(FlushRecord());
    return Position{m_recNo, m_eof, m_bof, m_record, !m_dirty, m_writes};
}

bool DbServer::RestorePosition(const Position& at) {
    if (!m_table) return FailMove(NotOpenError());
    if (at.clean && at.writes == m_writes && !m_dirty && at.record.size() == m_record.size()) {
        m_recNo = at.recNo;
        m_eof = at.eof;
        m_bof = at.bof;
        m_record = at.record;
        m_original = at.record;
        m_pendingMemos.clear();
        return true;
    }
    return GoTo(at.eof ? LastRec() + 1 : at.recNo);
}

void DbServer::BeginReadPass() {
    if (m_readPasses++ > 0 || !m_shared || !m_table) return;
    m_trusting = true;
    if (m_orders) m_orders->BeginTrust();
}

void DbServer::EndReadPass() {
    if (m_readPasses == 0 || --m_readPasses > 0) return;
    EndTrust();
}

void DbServer::StopTrusting() {
    m_trusting = false;
    if (m_orders) m_orders->EndTrust();
}

int64_t DbServer::LastRec() {
    if (!m_table) return 0;
    if (m_shared) (void)Fail(m_table->RefreshHeader());
    // A new record not written yet counts: it is there for this server, after the others.
    if (m_appendPending) {
        m_recNo = m_table->recordCount() + 1;
        return m_recNo;
    }
    return m_tx ? m_tx->KnownCount(*this) : m_table->recordCount();
}

void DbServer::StandAtEof() {
    m_recNo = m_table->recordCount() + 1;
    m_eof = true;
    LoadBlank();
}

int64_t DbServer::OrderFirst() {
    if (OrderActive()) return OrderResult(m_orders->First());
    return m_table->recordCount() >= 1 ? 1 : 0;
}

int64_t DbServer::OrderLast() {
    if (OrderActive()) return OrderResult(m_orders->Last());
    return m_table->recordCount();
}

int64_t DbServer::OrderNext(int64_t recNo) {
    if (OrderActive()) return OrderResult(m_orders->Next(recNo));
    if (recNo < m_table->recordCount()) return recNo + 1;
    // At the end: another program may have appended since the count was read.
    if (m_shared && m_table->RefreshHeader().ok() && recNo < m_table->recordCount()) {
        return recNo + 1;
    }
    return 0;
}

int64_t DbServer::OrderPrev(int64_t recNo) {
    if (OrderActive()) return OrderResult(m_orders->Prev(recNo));
    return recNo > 1 ? recNo - 1 : 0;
}

bool DbServer::Visible() {
    if (DeletedHidden() && m_record[0] == '*') return false;
    return FilterAccepts();
}

// Stands on the first visible record from `start` on in `direction` (+1 or -1). Returns
// false with LastError() set on a read fault; *found tells whether one was found.
bool DbServer::SeekVisible(int64_t start, int direction, bool* found) {
    *found = false;
    for (int64_t rec = start; rec != 0;
         rec = direction > 0 ? OrderNext(rec) : OrderPrev(rec)) {
        core::Status st = Load(rec, false);
        // A key leading past the records (the count was read again for it) is the bag's
        // damage, not the table's: so the table opens and the bag can be rebuilt.
        if (st.fault() == core::Fault::kNoRecord && OrderActive()) {
            st = m_orders->KeyPastTable(rec);
        }
        if (!st.ok()) {
            (void)Fail(st);
            StandAtEof();
            return false;
        }
        // The candidate is current while the filter looks at it (RecNo(), Deleted()).
        m_recNo = rec;
        m_eof = false;
        if (Visible()) {
            *found = true;
            return true;
        }
    }
    if (TakeOrderError()) {
        StandAtEof();
        return false;
    }
    return true;
}

bool DbServer::GoTop() {
    StartMove();
    if (!m_table) return FailMove(NotOpenError());
    if (!Fail(FlushRecord()).ok() || !Fail(RefreshIfShared()).ok()) return false;
    bool found = false;
    if (!SeekVisible(OrderFirst(), +1, &found)) return false;
    m_bof = !found;
    if (!found) StandAtEof();
    return true;
}

bool DbServer::GoBottom() {
    StartMove();
    if (!m_table) return FailMove(NotOpenError());
    if (!Fail(FlushRecord()).ok() || !Fail(RefreshIfShared()).ok()) return false;
    bool found = false;
    if (!SeekVisible(OrderLast(), -1, &found)) return false;
    m_bof = !found;
    if (!found) StandAtEof();
    return true;
}

bool DbServer::GoTo(int64_t recNo) {
    StartMove();
    if (!m_table) return FailMove(NotOpenError());
    if (!Fail(FlushRecord()).ok()) return false;
    if (m_shared) {
        // Read the record itself from disk; the count only matters past its known end.
        m_table->InvalidateCache();
        if (recNo > m_table->recordCount() && !Fail(m_table->RefreshHeader()).ok()) return false;
    }
    m_bof = false;
    const int64_t known = m_tx ? m_tx->KnownCount(*this) : m_table->recordCount();
    if (recNo < 1 || recNo > known) {
        StandAtEof();
        return true;
    }
    core::Status st = Load(recNo, false);
    if (!st.ok()) {
        (void)Fail(st);
        StandAtEof();
        return false;
    }
    m_recNo = recNo;
    m_eof = false;
    return true;
}

bool DbServer::Skip(int64_t count) {
    StartMove();
    if (!m_table) return FailMove(NotOpenError());
    if (!Fail(FlushRecord()).ok()) return false;
    if (count == 0) {
        if (m_eof) return true;
        core::Status st = Load(m_recNo, m_shared);
        return Fail(st).ok();
    }
    bool found = false;
    if (count > 0) {
        m_bof = false;
        for (int64_t i = 0; i < count && !m_eof; ++i) {
            if (!SeekVisible(OrderNext(m_recNo), +1, &found)) return false;
            if (!found) StandAtEof();
        }
        return true;
    }
    for (int64_t i = 0; i < -count; ++i) {
        const int64_t start = m_eof ? OrderLast() : OrderPrev(m_recNo);
        if (!SeekVisible(start, -1, &found)) return false;
        if (!found) {
            // Before the first record: stand on the first visible one with BOF set.
            if (!SeekVisible(OrderFirst(), +1, &found)) return false;
            if (!found) StandAtEof();
            m_bof = true;
            return true;
        }
    }
    m_bof = false;
    return true;
}

}  // namespace xbase
