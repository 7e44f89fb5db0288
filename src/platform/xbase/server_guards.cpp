#include "platform/xbase/server_guards.h"

#include <utility>

namespace xbase {

namespace {

core::Status FirstFault(core::Status previous, core::Status later) {
    return previous.ok() ? later : previous;
}

}  // namespace

RecordLock::RecordLock(DbServer& server, int64_t recNo) : m_server(server) {
    m_status = m_server.RLock(recNo);
    if (m_status.ok()) m_recNo = recNo != 0 ? recNo : m_server.RecNo();
}

RecordLock::~RecordLock() { (void)Release(); }

core::Status RecordLock::Release(core::Status previous) {
    if (m_recNo == 0) return previous;
    const int64_t recNo = std::exchange(m_recNo, 0);
    return FirstFault(std::move(previous), m_server.Unlock(recNo));
}

FileLock::FileLock(DbServer& server) : m_server(server) {
    m_status = m_server.FLock();
    m_held = m_status.ok();
}

FileLock::~FileLock() { (void)Release(); }

core::Status FileLock::Release(core::Status previous) {
    if (!std::exchange(m_held, false)) return previous;
    return FirstFault(std::move(previous), m_server.Unlock());
}

OrderGuard::OrderGuard(DbServer& server)
    : m_server(server), m_order(server.OrderName()), m_position(server.SavePosition()) {}

OrderGuard::OrderGuard(DbServer& server, const QString& tag) : OrderGuard(server) {
    // Stored names are upper case: a server already in that order is left as it is.
    if (m_order.isEmpty() || m_order.compare(tag, Qt::CaseInsensitive) != 0) {
        m_status = m_server.SetOrder(tag);
    }
}

OrderGuard::~OrderGuard() {
    // The record stays the current one across SetOrder, so the position is set after it.
    if (m_server.OrderName() != m_order) (void)m_server.SetOrder(m_order);
    (void)m_server.RestorePosition(m_position);
}

}  // namespace xbase
