/*
 * Writes one record of a table, either changed or appended, as a single guarded step. WriteRecord
 * and AppendRecord run Begin or BeginAppend, then the caller's function, then End; a failure on
 * the way goes through Drop. RecordWrite holds the table, transaction and lock meanwhile. A shared
 * table gets a transaction, and a record lock when an existing record is changed; a table that is
 * not shared gets neither.
 */
#include "data/record_write.h"

#include <QFileInfo>

#include "data/lock_rule.h"
#include "platform/xbase/transaction.h"

namespace {

QString BaseName(const xbase::DbServer& table) { return QFileInfo(table.FileName()).fileName(); }

}  // namespace

// Field positions run from 1 to FCount inclusive. A closed table or one at its end gives an empty
// list, with which Begin has nothing to compare.
LoadedFields LoadedOf(xbase::DbServer& table) {
    LoadedFields loaded;
    if (!table.Used() || table.Eof()) return loaded;
    const int count = table.FCount();
    loaded.reserve(size_t(count));
    for (int pos = 1; pos <= count; ++pos) loaded.emplace_back(pos, table.FieldGet(pos));
    return loaded;
}

QString RecordChangedMessage() {
    return QStringLiteral(u"El registro fue modificado por otro usuario; el cambio no se "
                          u"guardó. Se muestra el registro como está ahora.");
}

RecordWrite::RecordWrite() = default;

// A write left without End is abandoned here, whichever way the caller leaves.
RecordWrite::~RecordWrite() { Drop(); }

SaveAnswer RecordWrite::Start(xbase::DbServer& table) {
    // An object may be started again: whatever it still held is abandoned first.
    Drop();
    if (!table.Used()) {
        return SaveAnswer::Refused(QStringLiteral(u"La tabla no está abierta; el cambio no se "
                                                  u"guardó."));
    }
    if (table.ReadOnly()) {
        return SaveAnswer::Refused(QStringLiteral(u"La tabla %1 está abierta solo para lectura; "
                                                  u"el cambio no se guardó.")
                                       .arg(BaseName(table)));
    }
    m_table = &table;
    if (table.Shared()) {
        m_tx = std::make_unique<xbase::Transaction>();
        if (core::Status st = m_tx->Enlist(table); !st.ok()) return Fail(SaveAnswer::Of(st));
    }
    return SaveAnswer::Saved();
}

// The caller builds the answer before Drop runs, so it describes the failure and not the clean-up.
SaveAnswer RecordWrite::Fail(SaveAnswer answer) {
    Drop();
    return answer;
}

SaveAnswer RecordWrite::Begin(xbase::DbServer& table, int64_t recNo, const LoadedFields& loaded) {
    if (SaveAnswer started = Start(table); !started) return started;
    if (!table.GoTo(recNo) || table.Eof()) {
        // A failed read and a vanished record both end here; LastError tells them apart, so a read
        // failure is not reported as a missing record.
        if (!table.LastError().ok()) return Fail(SaveAnswer::Of(table.LastError()));
        return Fail(SaveAnswer::Refused(
            QStringLiteral(u"El registro %1 de la tabla %2 ya no existe; el cambio no se guardó.")
                .arg(recNo)
                .arg(BaseName(table))));
    }
    // The lock reads the record again: the comparison below sees it as the table holds it.
    if (table.Shared()) {
        if (core::Status st = LockRecordWithRetry(table, m_lock, recNo); !st.ok()) {
            return Fail(SaveAnswer::Of(st));
        }
    }
    // One differing field refuses the whole write. Only the fields in `loaded` are compared, so
    // changes in others go unnoticed.
    for (const auto& [pos, value] : loaded) {
        if (table.FieldGet(pos) != value) return Fail(SaveAnswer::Refused(RecordChangedMessage()));
    }
    return SaveAnswer::Saved();
}

SaveAnswer RecordWrite::BeginAppend(xbase::DbServer& table) {
    if (SaveAnswer started = Start(table); !started) return started;
    // In the journal the new record takes its number under the table's append lock, held to
    // the end, and is locked for this server until then.
    if (core::Status st = table.Append(false); !st.ok()) return Fail(SaveAnswer::Of(st));
    return SaveAnswer::Saved();
}

SaveAnswer RecordWrite::End() {
    // Without a started write there is nothing to commit, and the answer is Saved.
    if (!m_table) return SaveAnswer::Saved();
    core::Status st = m_table->Commit();
    // The table's status goes through the lock's Release, and what comes back decides the
    // transaction: it is committed only on success, otherwise abandoned.
    if (m_lock) st = m_lock->Release(st);
    if (m_tx) {
        if (st.ok()) {
            st = m_tx->Commit();
        } else {
            m_tx->Abandon();
        }
    }
    m_lock.reset();
    m_tx.reset();
    m_table = nullptr;
    return SaveAnswer::Of(st);
}

void RecordWrite::Drop() {
    // The transaction is abandoned before the lock object goes. Each step accepts empty members,
    // so calling Drop twice is harmless.
    if (m_tx) m_tx->Abandon();
    m_lock.reset();
    m_tx.reset();
    m_table = nullptr;
}

SaveAnswer WriteRecord(xbase::DbServer& table, int64_t recNo, const LoadedFields& loaded,
                       const std::function<core::Status()>& write) {
    RecordWrite w;
    if (SaveAnswer begun = w.Begin(table, recNo, loaded); !begun) return begun;
    // `write` runs with the table on the checked record. Its own status is returned on failure,
    // and End is not reached.
    if (core::Status st = write(); !st.ok()) {
        w.Drop();
        return SaveAnswer::Of(st);
    }
    return w.End();
}

// Like WriteRecord, but a new record has no loaded values to compare, so `fill` follows the append
// directly.
SaveAnswer AppendRecord(xbase::DbServer& table, const std::function<core::Status()>& fill) {
    RecordWrite w;
    if (SaveAnswer begun = w.BeginAppend(table); !begun) return begun;
    if (core::Status st = fill(); !st.ok()) {
        w.Drop();
        return SaveAnswer::Of(st);
    }
    return w.End();
}
