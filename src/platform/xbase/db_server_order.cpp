// The orders of a DbServer: the production bag, the controlling order, seeks and upkeep.
#include "platform/xbase/db_orders.h"
#include "platform/xbase/db_server.h"
#include "platform/xbase/dbf_table.h"
#include "platform/xbase/filespec.h"

namespace xbase {
namespace {

// The bag beside the table: an existing file of any case, else "<table>.CDX" in the case
// of the table's extension.
QString BagPath(const QString& dbfPath) {
    const FileSpec table(dbfPath);
    const QStringList existing = table.WithExtension(QStringLiteral(".CDX")).CaseVariants();
    if (!existing.isEmpty()) return existing.first();
    const QString ext = table.Extension();
    // "T.dbf" leads to "T.cdx", while "T.DBF", a mixed "T.Dbf" or a name without extension leads
    // to "T.CDX".
    const bool lower = !ext.isEmpty() && ext == ext.toLower();
    return table.WithExtension(lower ? QStringLiteral(".cdx") : QStringLiteral(".CDX")).path();
}

}  // namespace

// A bag can be open with current() at -1: the table is then read in record number order.
bool DbServer::OrderActive() const { return m_orders && m_orders->current() >= 0; }

// Turns a failed index call into 0, after recording the error and raising m_orderFailed. The flag
// tells a caller this 0 from an honest 0.
int64_t DbServer::OrderResult(core::Result<int64_t> r) {
    if (r.ok()) return *r;
    (void)Fail(r.status());
    m_orderFailed = true;
    return 0;
}

// A missing bag is no error: the server then runs with m_orders null. The old bag is dropped
// first, so a failed open doesn't leave it in use.
core::Status DbServer::OpenProductionBag() {
    m_orders.reset();
    const QString path = BagPath(m_table->fileName());
    if (!FileSpec(path).Exists()) return core::Status::Ok();
    auto orders = DbOrders::Open(m_table.get(), path, m_shared);
    if (!orders) return orders.status();
    m_orders = std::move(*orders);
    // With no order asked for, the first tag made is the controlling order.
    if (m_orders->count() > 0) m_orders->SetCurrent(0);
    return core::Status::Ok();
}

// While m_ordersDeferred is set the tags fall behind the table, so whoever sets it must end with a
// full rebuild, as PackAppending does.
core::Status DbServer::IndexAppended(int64_t recNo, const QByteArray& record) {
    return m_orders && !m_ordersDeferred ? m_orders->Appended(recNo, record) : core::Status::Ok();
}

core::Status DbServer::IndexChanged(int64_t recNo, const QByteArray& before,
                                    const QByteArray& after) {
    return m_orders && !m_ordersDeferred ? m_orders->Changed(recNo, before, after)
                                         : core::Status::Ok();
}

// Pays no heed to m_ordersDeferred, since a rebuild is what ends a deferral.
core::Status DbServer::IndexRebuilt() {
    return m_orders ? m_orders->Rebuild() : core::Status::Ok();
}

core::Status DbServer::CreateOrder(const QString& tag, const QString& keyExpr) {
    core::Status st = CheckWritable(false);
    if (!st.ok()) return st;
    // The pending record and the table are written out before the tag is made, so the new order
    // doesn't start without the latest edit.
    st = FlushRecord();
    if (st.ok()) st = m_table->Flush();
    if (!st.ok()) return Fail(st);
    if (!m_orders) {
        auto orders = DbOrders::Create(m_table.get(), BagPath(m_table->fileName()), m_shared);
        if (!orders) return Fail(orders.status());
        m_orders = std::move(*orders);
        // The first tag also creates the bag, and the table header must then say that a production
        // index exists.
        st = m_table->SetProductionIndexFlag(true);
        if (!st.ok()) return Fail(st);
    }
    auto index = m_orders->CreateTag(tag, keyExpr);
    if (!index) return Fail(index.status());
    m_orders->SetCurrent(*index);
    return GoTop() ? core::Status::Ok() : m_lastError;
}

core::Status DbServer::SetOrder(const QString& tag) {
    if (!m_table) return Fail(NotOpenError());
    // A blank tag means no controlling order, the same as position 0.
    if (tag.trimmed().isEmpty()) return SetOrder(0);
    const int index = m_orders ? m_orders->Find(tag) : -1;
    if (index < 0) {
        return Fail(core::Status::NotFound(
                        QStringLiteral("%1: no index tag %2").arg(FileName(), tag.trimmed()))
                        .With({.fault = core::Fault::kTagNotFound,
                               .file = FileName(),
                               .other = tag.trimmed()}));
    }
    // The pending edit is written while the old order still stands; if that fails, the order is
    // not changed.
    if (!Fail(FlushRecord()).ok()) return m_lastError;
    // The same order again keeps its cursor.
    if (index != m_orders->current()) m_orders->SetCurrent(index);
    return core::Status::Ok();
}

// Positions count from 1 and 0 means record number order: 2 selects index 1 of the bag, 0 becomes
// -1. Without a bag OrderCount() is 0, so 0 is the sole position accepted.
core::Status DbServer::SetOrder(int position) {
    if (!m_table) return Fail(NotOpenError());
    if (position < 0 || position > OrderCount()) {
        return Fail(core::Status::NotFound(
            QStringLiteral("%1: no index order %2").arg(FileName()).arg(position)));
    }
    if (!Fail(FlushRecord()).ok()) return m_lastError;
    if (m_orders) m_orders->SetCurrent(position - 1);
    return core::Status::Ok();
}

QString DbServer::OrderName() const {
    return OrderActive() ? m_orders->name(m_orders->current()) : QString();
}

QString DbServer::OrderKey() const {
    return OrderActive() ? m_orders->currentKeyExpr() : QString();
}

int DbServer::OrderCount() const { return m_orders ? m_orders->count() : 0; }

QString DbServer::OrderNameAt(int position) const {
    return position >= 1 && position <= OrderCount() ? m_orders->name(position - 1) : QString();
}

int64_t DbServer::OrderKeyCount() {
    if (!m_table) return 0;
    if (!OrderActive()) return LastRec();
    (void)Fail(FlushRecord());
    const int64_t n = OrderResult(m_orders->KeyCount());
    // The error stays recorded through Fail, but the flag must not outlast this call, as no move
    // was made.
    m_orderFailed = false;
    return n;
}

// Gives 0 at the end of file or after a failed lookup; without an order the record number is
// itself the position.
int64_t DbServer::OrderKeyNo() {
    if (!m_table || m_eof) return 0;
    if (!OrderActive()) return m_recNo;
    (void)Fail(FlushRecord());
    const int64_t n = OrderResult(m_orders->KeyNo(m_recNo));
    m_orderFailed = false;
    return n;
}

// Lists the record numbers in the controlling order, or 1 to LastRec() without one. A failure
// gives an empty list and records the error.
std::vector<int64_t> DbServer::OrderRecNos() {
    std::vector<int64_t> out;
    if (!m_table) return out;
    if (!OrderActive()) {
        const int64_t n = LastRec();
        out.reserve(size_t(n));
        for (int64_t r = 1; r <= n; ++r) out.push_back(r);
        return out;
    }
    (void)Fail(FlushRecord());
    auto recNos = m_orders->RecNos();
    if (!recNos) {
        (void)Fail(recNos.status());
        return out;
    }
    return std::move(*recNos);
}

// Returns true for an exact match on a visible record. After a soft miss it returns false, yet the
// cursor may stand on a record, so the result alone doesn't tell whether the end was reached.
bool DbServer::Seek(const Value& key, bool soft) {
    StartMove();
    m_found = false;
    if (!m_table) return FailMove(NotOpenError());
    if (!Fail(FlushRecord()).ok() || !Fail(RefreshIfShared()).ok()) return false;
    m_bof = false;
    if (!OrderActive()) {
        StandAtEof();
        return FailMove(core::Status::InvalidArgument(
            QStringLiteral("%1: a seek needs an index order").arg(FileName())));
    }
    // The index gives a first candidate, and SeekVisible goes forward from there to a record that
    // may be shown.
    const int64_t start = OrderResult(m_orders->Seek(key));
    bool visible = false;
    if (!SeekVisible(start, +1, &visible)) return false;
    // Stepping over hidden records can lead past the sought key, so the match is tested after the
    // walk, not before it.
    m_found = visible && m_orders->CursorMatchesSeek();
    if (!visible || (!m_found && !soft)) StandAtEof();
    return m_found;
}

// Without a bag there is nothing to rebuild and the call succeeds. Otherwise pending data is
// written before the rebuild, and the cursor ends at the top.
core::Status DbServer::Reindex() {
    if (!m_table) return Fail(NotOpenError());
    if (!m_orders) return core::Status::Ok();
    core::Status st = CheckWritable(false);
    if (st.ok()) st = FlushRecord();
    if (st.ok()) st = m_table->Flush();
    if (st.ok()) st = m_orders->Rebuild();
    if (!st.ok()) return Fail(st);
    return GoTop() ? core::Status::Ok() : m_lastError;
}

}  // namespace xbase
