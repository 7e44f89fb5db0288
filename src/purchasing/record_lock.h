#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/core/status.h"
#include "platform/xbase/db_server.h"
#include "platform/xbase/server_guards.h"

// Record locks for the writes of the supplier and price windows: a record another user holds
// is tried again for a moment before the write is given up, so a short-lived lock of another
// window or program does not cost the user a message.

// Takes a lock on record `recNo` of `table` (0: the current one; the lock re-reads it) into
// `lock`, which holds it until released or gone. Tries kRecordLockAttempts times with a pause
// between tries; the last Status when the lock cannot be had.
core::Status LockRecordWithRetry(xbase::DbServer& table, std::optional<xbase::RecordLock>& lock,
                                 int64_t recNo = 0);

inline constexpr int kRecordLockAttempts = 5;
inline constexpr int kRecordLockPauseMs = 40;

// The pause between tries: sleeps by default; tests put in one that does not sleep. Returns
// the previous one.
using RecordLockPause = std::function<void(int milliseconds)>;
RecordLockPause SetRecordLockPause(RecordLockPause pause);
