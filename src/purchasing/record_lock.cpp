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
    Pause() = pause ? std::move(pause) : Sleeper();
    return previous;
}

core::Status LockRecordWithRetry(xbase::DbServer& table) {
    core::Status st;
    for (int attempt = 1; attempt <= kRecordLockAttempts; ++attempt) {
        st = table.RLock();
        if (st.ok() || !st.IsLocked()) return st;
        if (attempt < kRecordLockAttempts) Pause()(kRecordLockPauseMs);
    }
    return st;
}
