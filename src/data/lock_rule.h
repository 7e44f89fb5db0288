#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/core/status.h"
#include "platform/xbase/db_server.h"
#include "platform/xbase/server_guards.h"

// The one rule by which every save, counter and dialog waits for a lock another user (or
// window) holds: a lock held for a moment (another copy's save or counter) costs no message.
// One attempt, then one after each pause, kLockAttempts in all; a lock still held after them
// is given up and the caller writes nothing.
inline constexpr int kLockAttempts = 10;
inline constexpr int kLockPauseMs = 100;

// The pause between attempts: sleeps by default; tests put in one that does not sleep (and
// may release the lock). Empty puts the sleep back. Returns the previous one.
using LockPause = std::function<void(int milliseconds)>;
LockPause SetLockPause(LockPause pause);

// Runs `attempt` until it answers anything but "locked" or the attempts are spent, pausing
// between them (`pause` when given, else the program's pause). Answers the last Status.
core::Status RetryWhileLocked(const std::function<core::Status()>& attempt,
                              const LockPause& pause = {});

// Takes a lock on record `recNo` of `table` (0: the current one; the lock re-reads it) into
// `lock`, which holds it until released or gone.
core::Status LockRecordWithRetry(xbase::DbServer& table, std::optional<xbase::RecordLock>& lock,
                                 int64_t recNo = 0);

// Takes a lock of the whole of `table` into `lock`.
core::Status LockTableWithRetry(xbase::DbServer& table, std::optional<xbase::FileLock>& lock,
                                const LockPause& pause = {});
