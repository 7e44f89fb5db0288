#include <cstring>

#include "platform/xbase/db_server.h"
#include "platform/xbase/db_orders.h"
#include "platform/xbase/dbf_table.h"
#include "platform/xbase/field_codec.h"
#include "platform/xbase/transaction.h"

// Appends, deletions, record writing, locks and the operations over the whole table.
namespace xbase {

core::Status DbServer::WriteMemos() {
    // Memo text first, so the record never points at blocks not yet written.
    core::Status st = core::Status::Ok();
    for (const PendingMemo& pm : m_pendingMemos) {
        const DbfField& f = m_table->fields()[pm.field];
        char* p = m_record.data() + f.offset;
        auto block = m_table->memo()->Write(pm.data, ReadMemoBlock(p, f.length), m_shared);
        if (!block.ok()) {
            st = block.status();
            break;
        }
        WriteMemoBlock(*block, f.length, p);
    }
    m_pendingMemos.clear();
    return st;
}

core::Status DbServer::FlushRecord(bool locksGo) {
    if (!m_dirty || !m_table) return core::Status::Ok();
    m_dirty = false;
    ++m_writes;
    EndTrust();
    if (m_tx) {
        // Kept for the commit; the memo texts stay pending so the record reads as written.
        std::vector<std::pair<int, QByteArray>> memos;
        for (const PendingMemo& pm : m_pendingMemos) memos.emplace_back(pm.field, pm.data);
        m_tx->Stage(*this, m_recNo, m_record, memos, m_appended);
        m_appended = false;
        return core::Status::Ok();
    }
    core::Status st = m_pendingMemos.empty() ? core::Status::Ok() : WriteMemos();
    if (m_appendPending) return WriteAppended(st, locksGo);
    if (!st.ok()) return st;
    st = m_table->WriteRecord(m_recNo, m_record.constData());
    if (!st.ok()) return st;
    if (m_appended) {
        m_appended = false;
        return IndexAppended(m_recNo, m_record);
    }
    return IndexChanged(m_recNo, m_original, m_record);
}

core::Status DbServer::WriteAppended(core::Status memos, bool locksGo) {
    m_appendPending = false;
    m_appended = false;
    // Locked only when it stays this server's record after the write: other programs see it
    // first with its count, whole, and may lock it once the append lock goes.
    auto recNo = memos.ok() ? m_table->AppendRecord(m_record.constData(), !locksGo)
                            : core::Result<int64_t>(memos);
    if (!recNo.ok()) {
        // As a failed Append: the new record is not there and the cursor stands at the end.
        StandAtEof();
        return recNo.status();
    }
    m_recNo = *recNo;
    if (!locksGo) m_locks.insert(m_recNo);
    return IndexAppended(m_recNo, m_record);
}

core::Status DbServer::Commit() {
    if (!m_table) return Fail(NotOpenError());
    core::Status st = FlushRecord();
    if (st.ok()) st = m_table->Flush();
    if (st.ok() && m_orders) st = m_orders->Flush();
    return Fail(st);
}

core::Status DbServer::Append(bool releaseLocks) {
    if (!m_table || m_readOnly) return CheckWritable(false);  // says which
    core::Status st;
    if (m_tx) {
        // The number reserved under the append lock, which the transaction holds to its end.
        st = FlushRecord();
        EndTrust();
        ++m_writes;
        if (!st.ok()) return Fail(st);
        LoadBlank();
        auto recNo = m_tx->ReserveAppend(*this);
        if (!recNo.ok()) {
            StandAtEof();
            return Fail(recNo.status());
        }
        m_recNo = *recNo;
        m_eof = m_bof = false;
        std::memcpy(m_original.data(), m_record.constData(), m_record.size());
        m_locks.insert(m_recNo);
        m_dirty = m_appended = true;
        return core::Status::Ok();
    }
    st = FlushRecord(m_shared && releaseLocks);
    EndTrust();
    ++m_writes;
    if (st.ok() && m_shared && releaseLocks) st = Unlock();
    if (!st.ok()) return Fail(st);
    LoadBlank();
    if (m_shared) {
        // Written once, filled, by FlushRecord; until then its number is the one after the
        // last record known.
        m_appendPending = true;
        m_recNo = m_table->recordCount() + 1;
    } else {
        auto recNo = m_table->AppendRecord(m_record.constData());
        if (!recNo.ok()) {
            StandAtEof();
            return Fail(recNo.status());
        }
        m_recNo = *recNo;
    }
    m_eof = m_bof = false;
    std::memcpy(m_original.data(), m_record.constData(), m_record.size());
    // The new record is handed to the indexes when it is written, even if left blank.
    m_dirty = m_appended = true;
    return core::Status::Ok();
}

core::Status DbServer::Delete() {
    core::Status st = CheckWritable(true);
    if (!st.ok()) return st;
    if (!m_dirty) std::memcpy(m_original.data(), m_record.constData(), m_record.size());
    m_record[0] = '*';
    m_dirty = true;
    return core::Status::Ok();
}

core::Status DbServer::Recall() {
    core::Status st = CheckWritable(true);
    if (!st.ok()) return st;
    if (!m_dirty) std::memcpy(m_original.data(), m_record.constData(), m_record.size());
    m_record[0] = ' ';
    m_dirty = true;
    return core::Status::Ok();
}

core::Status DbServer::RLock(int64_t recNo) {
    if (!m_table) return Fail(NotOpenError());
    core::Status st = FlushRecord();
    if (!st.ok()) return Fail(st);
    if (recNo == 0) {
        if (m_eof) {
            return Fail(core::Status::InvalidArgument(m_table->fileName() +
                                                      QStringLiteral(": no current record")));
        }
        recNo = m_recNo;
        // In a transaction every lock is held to its end.
        for (auto it = m_locks.begin(); it != m_locks.end() && !m_tx;) {
            if (*it != recNo) {
                if (m_shared) (void)m_table->UnlockRecord(*it);
                it = m_locks.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (m_shared && m_locks.count(recNo) == 0) {
        st = m_table->LockRecord(recNo);
        if (!st.ok()) return Fail(st);
    }
    EndTrust();
    m_locks.insert(recNo);
    if (!m_shared) return core::Status::Ok();
    // Another program may have changed the record or appended while we did not hold it.
    st = RefreshIfShared();
    if (st.ok() && recNo == m_recNo && !m_eof) st = Load(recNo, true);
    return Fail(st);
}

core::Status DbServer::Unlock(int64_t recNo) {
    if (!m_table) return Fail(NotOpenError());
    // The record goes to disk before anyone else may lock it.
    core::Status st = FlushRecord(recNo == 0);
    if (st.ok()) st = m_table->Flush();
    if (m_tx) return Fail(st);  // the locks are released when the transaction ends
    if (recNo != 0) {
        if (m_locks.erase(recNo) > 0 && m_shared) (void)m_table->UnlockRecord(recNo);
        return Fail(st);
    }
    if (m_shared) {
        for (int64_t r : m_locks) (void)m_table->UnlockRecord(r);
        if (m_fileLocked) (void)m_table->UnlockFile();
    }
    m_locks.clear();
    m_fileLocked = false;
    return Fail(st);
}

core::Status DbServer::FLock() {
    if (!m_table) return Fail(NotOpenError());
    core::Status st = Unlock();
    if (!st.ok()) return st;
    if (m_shared) {
        st = m_table->LockFile();
        if (!st.ok()) return Fail(st);
    }
    EndTrust();
    m_fileLocked = true;
    if (!m_shared) return core::Status::Ok();
    st = RefreshIfShared();
    if (st.ok() && !m_eof) st = Load(m_recNo, true);
    return Fail(st);
}

core::Status DbServer::Zap() {
    core::Status st = CheckWritable(false);
    if (!st.ok()) return st;
    st = FlushRecord();
    ++m_writes;
    if (st.ok()) st = m_table->Zap();
    if (st.ok()) st = IndexRebuilt();
    if (!st.ok()) return Fail(st);
    return GoTop() ? core::Status::Ok() : m_lastError;
}

core::Result<int64_t> DbServer::PartialRecordBytes() {
    if (!m_table) return Fail(NotOpenError());
    return m_table->PartialRecordBytes();
}

core::Result<int64_t> DbServer::CutPartialRecord() {
    core::Status st = CheckWritable(false);
    if (st.ok()) st = FlushRecord();
    if (!st.ok()) return Fail(st);
    ++m_writes;
    auto cut = m_table->CutPartialRecord();
    if (!cut.ok()) return Fail(cut.status());
    if (!GoTop()) return m_lastError;
    return cut;
}

core::Status DbServer::Pack() {
    core::Status st = CheckWritable(false);
    if (!st.ok()) return st;
    st = FlushRecord();
    if (st.ok()) st = m_table->Flush();
    if (!st.ok()) return Fail(st);
    const int64_t count = m_table->recordCount();
    std::vector<bool> keep(size_t(count), true);
    for (int64_t rec = 1; rec <= count; ++rec) {
        st = m_table->ReadRecord(rec, m_record.data(), false);
        if (!st.ok()) return Fail(st);
        keep[size_t(rec - 1)] = m_record[0] != '*';
    }
    ++m_writes;
    st = m_table->Rewrite(keep);
    if (st.ok()) st = IndexRebuilt();
    if (!st.ok()) return Fail(st);
    return GoTop() ? core::Status::Ok() : m_lastError;
}

core::Status DbServer::PackAppending(const std::function<core::Status()>& append) {
    core::Status st = CheckWritable(false);
    if (!st.ok()) return st;
    st = FlushRecord();
    if (!st.ok()) return Fail(st);
    // An exception out of `append` still leaves the orders whole: they are rebuilt over
    // every record on the way out.
    struct Deferral {
        DbServer* server;
        explicit Deferral(DbServer* s) : server(s) { server->m_ordersDeferred = true; }
        ~Deferral() {
            if (!server->m_ordersDeferred) return;
            (void)server->FlushRecord();
            server->m_ordersDeferred = false;
            (void)server->IndexRebuilt();
        }
    } deferral(this);
    core::Status appended = append();
    if (core::Status flushed = FlushRecord(); appended.ok()) appended = flushed;
    m_ordersDeferred = false;
    st = Pack();
    return appended.ok() ? st : Fail(appended);
}

void DbServer::LeaveTransaction() {
    m_tx = nullptr;
    m_dirty = m_appended = false;
    m_pendingMemos.clear();
    (void)Unlock();
    if (m_eof) return;
    if (m_recNo > m_table->recordCount()) (void)m_table->RefreshHeader();
    if (m_recNo > m_table->recordCount()) {
        StandAtEof();
        return;
    }
    (void)Fail(Load(m_recNo, true));
}

}  // namespace xbase
