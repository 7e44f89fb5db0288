/*
 * Retries a record lock for as long as the failure is that the record is locked, pausing between
 * tries through a replaceable function.
 */
#include "purchasing/record_lock.h"

#include <QThread>

namespace {

RecordLockPause Sleeper() {
    return [](int ms) { QThread::msleep(ulong(ms)); };
}

RecordLockPause& Pause() {
    static RecordLockPause pause = Sleeper();
    return pause;
}

}  // namespace

RecordLockPause SetRecordLockPause(RecordLockPause pause) {
    RecordLockPause previous = Pause();
    // An empty function puts the sleeping pause back.
    Pause() = pause ? std::move(pause) : Sleeper();
    return previous;
}

core::Status LockRecordWithRetry(xbase::DbServer& table, std::optional<xbase::RecordLock>& lock,
                                 int64_t recNo) {
    // Five attempts leave four pauses, so 4 × 40 = 160 ms of waiting at most.
    for (int attempt = 1;; ++attempt) {
        // emplace destroys the lock object of the previous try before it makes the new one.
        lock.emplace(table, recNo);
        const core::Status& st = lock->status();
        if (st.ok() || !st.IsLocked() || attempt >= kRecordLockAttempts) return st;
        Pause()(kRecordLockPauseMs);
    }
}
