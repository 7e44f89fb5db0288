/*
 * Repeats a lock attempt while it is refused because someone else holds the lock, pausing between
 * tries up to a fixed count. The pause is a replaceable function shared by the whole program.
 */
#include "data/lock_rule.h"

#include <QThread>

namespace {

LockPause Sleeper() {
    return [](int ms) { QThread::msleep(ulong(ms)); };
}

LockPause& Pause() {
    static LockPause pause = Sleeper();
    return pause;
}

}  // namespace

LockPause SetLockPause(LockPause pause) {
    LockPause previous = Pause();
    // An empty function restores the real sleep.
    Pause() = pause ? std::move(pause) : Sleeper();
    return previous;
}

core::Status RetryWhileLocked(const std::function<core::Status()>& attempt,
                              const LockPause& pause) {
    for (int n = 1;; ++n) {
        core::Status st = attempt();
        // Tested before pausing, so the last refusal returns without a further wait.
        if (st.ok() || !st.IsLocked() || n >= kLockAttempts) return st;
        (pause ? pause : Pause())(kLockPauseMs);
    }
}

core::Status LockRecordWithRetry(xbase::DbServer& table, std::optional<xbase::RecordLock>& lock,
                                 int64_t recNo) {
    return RetryWhileLocked([&] {
        // Each try destroys the previous lock object first; the last one stays with the caller,
        // even when refused.
        lock.emplace(table, recNo);
        return lock->status();
    });
}

core::Status LockTableWithRetry(xbase::DbServer& table, std::optional<xbase::FileLock>& lock,
                                const LockPause& pause) {
    return RetryWhileLocked(
        [&] {
            lock.emplace(table);
            return lock->status();
        },
        pause);
}
