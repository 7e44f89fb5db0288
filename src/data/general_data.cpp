/*
 * Rebuilds the counters' record from what the other tables already hold. The order matters: old
 * records are copied in first, an empty one is added only if the table is still without any, and
 * then each rule's stored value is compared with the largest key found by reading its whole table.
 * The first failure stops the work and is returned, and steps already done are not undone here.
 */
#include "data/general_data.h"

#include <algorithm>

#include "data/schema.h"

core::Result<qint64> LargestKeyInUse(const CounterRule& rule) {
    if (!xbase::DbServer::Exists(rule.keyTable)) return qint64(0);
    xbase::DbServer table;
    core::Status st = table.Open(rule.keyTable, xbase::DbServer::Share::kShared, true);
    if (!st.ok()) return st;
    const int field = table.FieldPos(rule.keyField);
    if (field == 0) {
        // The two-argument arg() fills both places in one pass, so a "%2" inside the table's name
        // would not be replaced.
        return core::Status::Worded(
            core::Status::Code::kCorruption,
            QStringLiteral("%1 no tiene el campo %2").arg(rule.keyTable, rule.keyField));
    }
    qint64 largest = 0;
    const int64_t last = table.LastRec();
    // By record number: deleted records count, and no order or filter is in the way.
    for (int64_t rec = 1; rec <= last; ++rec) {
        if (!table.GoTo(rec)) return table.LastError();
        const qint64 key = qint64(table.FieldGet(field).number());
        // Keys the rule does not own are passed over, so they cannot push this counter up.
        if (CounterOwnsKey(rule, key)) largest = std::max(largest, key);
    }
    (void)table.Close();
    return largest;
}

namespace {

// Appends the live records of `oldFile` to `general`, each field taking the value of the old
// field of the same name and type; fields the old table lacks stay empty.
core::Status AppendByFieldName(xbase::DbServer& general, const QString& oldFile) {
    xbase::DbServer old;
    core::Status st = old.Open(oldFile, xbase::DbServer::Share::kShared, true);
    if (!st.ok()) return st;
    const int64_t last = old.LastRec();
    // A failure inside the body reaches this test through `continue` or the end of the inner loop,
    // and ends the copy.
    for (int64_t rec = 1; rec <= last && st.ok(); ++rec) {
        if (!old.GoTo(rec)) st = old.LastError();
        if (!st.ok() || old.Deleted()) continue;
        st = general.Append();
        for (int pos = 1; pos <= general.FCount() && st.ok(); ++pos) {
            const int from = old.FieldPos(general.FieldName(pos));
            // The type must match as well as the name; otherwise the field stays as Append() left
            // it.
            if (from == 0 || old.FieldType(from) != general.FieldType(pos)) continue;
            st = general.FieldPut(pos, old.FieldGet(from));
        }
    }
    (void)old.Close();
    return st.ok() ? general.Commit() : st;
}

}  // namespace

core::Status FillGeneralData(xbase::DbServer& general, const QString& oldFile) {
    core::Status st;
    if (!oldFile.isEmpty() && xbase::DbServer::Exists(oldFile)) {
        st = AppendByFieldName(general, oldFile);
        if (!st.ok()) return st.WithContext(oldFile);
    }
    if (general.LastRec() == 0) {
        st = general.Append();
        if (!st.ok()) return st;
    }
    // Appending may have moved the server to another record, while the counters are kept in the
    // first.
    if (!general.GoTo(1)) return general.LastError();
    for (const CounterRule& rule : CounterRules()) {
        const core::Result<qint64> largest = LargestKeyInUse(rule);
        if (!largest.ok()) return largest.status();
        const qint64 stored = qint64(general.FieldGet(rule.field).number());
        // With 12 stored and 40 as the largest key, the floor is at least 40 and is written; with
        // 50 stored and no higher first-start value, it stays 50 and the write is skipped.
        const qint64 floor = CounterFloor(rule, stored, largest.value());
        if (floor == stored) continue;
        st = general.FieldPut(rule.field, xbase::Value(double(floor)));
        if (!st.ok()) return st;
    }
    // Needed even when no counter was raised, since the empty record may have just been appended.
    return general.Commit();
}

core::Status RefillGeneralDataFile(const QString& oldFile) {
    xbase::DbServer general;
    core::Status st = general.Open(TableFile(ProgramTable::kTalvenoraSA),
                                   xbase::DbServer::Share::kExclusive, false);
    if (!st.ok()) return st;
    st = FillGeneralData(general, oldFile);
    // Closed whether or not the filling worked; a filling error takes precedence over a closing
    // one.
    const core::Status closed = general.Close();
    return st.ok() ? closed : st;
}
