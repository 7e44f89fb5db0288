#pragma once

#include <cstdint>

#include <QString>

#include "platform/core/status.h"
#include "platform/xbase/db_server.h"

// Scope guards over a DbServer, so that code writing a record reads as its steps and no path
// (an early return, an exception from a counter) leaves a lock held or a server in another
// order:
//
//     xbase::RecordLock lock(server);          // locks and re-reads the current record
//     if (!lock.ok()) return lock.status();
//     st = server.FieldPut(...);
//     if (st.ok()) st = server.Commit();
//     return lock.Release(st);                 // unlocks; the first fault wins
namespace xbase {

// A lock on one record, held from construction until Release or destruction.
class RecordLock {
public:
    // Locks record `recNo` (0: the current one, releasing other record locks first, as RLock
    // does). status() tells whether the lock was taken.
    explicit RecordLock(DbServer& server, int64_t recNo = 0);
    ~RecordLock();
    RecordLock(const RecordLock&) = delete;
    RecordLock& operator=(const RecordLock&) = delete;

    bool ok() const { return m_status.ok(); }
    const core::Status& status() const { return m_status; }
    // The record locked (0 when the lock was not taken).
    int64_t recNo() const { return m_recNo; }

    // Writes the record and releases the lock now. Returns `previous` when it holds a fault,
    // else the unlock's own result.
    core::Status Release(core::Status previous = core::Status::Ok());

private:
    DbServer& m_server;
    core::Status m_status;
    int64_t m_recNo = 0;
};

// A lock on the whole table, held from construction until Release or destruction.
class FileLock {
public:
    explicit FileLock(DbServer& server);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool ok() const { return m_status.ok(); }
    const core::Status& status() const { return m_status; }
    // Writes the record and releases every lock of the server now. Returns `previous` when it
    // holds a fault, else the unlock's own result.
    core::Status Release(core::Status previous = core::Status::Ok());

private:
    DbServer& m_server;
    core::Status m_status;
    bool m_held = false;
};

// A pass of reads under one decision (see DbServer::BeginReadPass), from construction to
// destruction.
class ReadPass {
public:
    explicit ReadPass(DbServer& server) : m_server(server) { m_server.BeginReadPass(); }
    ~ReadPass() { m_server.EndReadPass(); }
    ReadPass(const ReadPass&) = delete;
    ReadPass& operator=(const ReadPass&) = delete;

private:
    DbServer& m_server;
};

// Keeps a server's controlling order and position: on destruction the order saved at
// construction is set again and the cursor goes back to the record it stood on (to the end
// of the table when it stood there).
class OrderGuard {
public:
    explicit OrderGuard(DbServer& server);
    // Saves as above, then sets the order `tag`; status() tells whether it was set.
    OrderGuard(DbServer& server, const QString& tag);
    ~OrderGuard();
    OrderGuard(const OrderGuard&) = delete;
    OrderGuard& operator=(const OrderGuard&) = delete;

    bool ok() const { return m_status.ok(); }
    const core::Status& status() const { return m_status; }

private:
    DbServer& m_server;
    core::Status m_status;
    QString m_order;
    DbServer::Position m_position;
};

}  // namespace xbase
