/*
 * Turns the status of a write or a lock into the answer a window shows, and takes the snapshot of
 * a record's values that a save later compares. The three status conversions test ok first, then
 * locked, and treat whatever remains as a refusal.
 */
#include "data/save_answer.h"

#include <QFileInfo>

#include "data/fault_text.h"

SaveAnswer SaveAnswer::Of(const core::Status& status, LockKind lock, const QString& fileName) {
    if (status.ok()) return Saved();
    if (status.IsLocked()) return InUse(LockFailureMessage(status, lock, fileName));
    return Refused(FaultText(status));
}

SaveAnswer SaveAnswer::Told(const core::Status& status) {
    if (status.ok()) return Saved();
    return {status.IsLocked() ? Kind::kInUse : Kind::kRefused, FaultText(status)};
}

SaveAnswer TableLockAnswer(const xbase::DbServer& table, const core::Status& status,
                           const QString& lead) {
    if (status.ok()) return SaveAnswer::Saved();
    if (status.IsLocked()) return SaveAnswer::InUse(TableInUseMessage(QFileInfo(table.FileName()).fileName()));
    return SaveAnswer::Refused(FaultText(lead, status));
}

RecordStamp StampOf(xbase::DbServer& table, bool memos) {
    RecordStamp stamp;
    // Past the last record there is nothing to read, so the stamp is empty.
    if (table.Eof()) return stamp;
    const int count = table.FCount();
    stamp.reserve(size_t(count));
    for (int pos = 1; pos <= count; ++pos) {
        // A skipped memo still takes a place, so field `pos` stays at index `pos - 1`. Two stamps
        // compare properly only when both were taken with the same `memos`.
        stamp.push_back(memos || table.FieldType(pos) != 'M' ? table.FieldGet(pos) : xbase::Value());
    }
    return stamp;
}
