#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "data/save_answer.h"
#include "platform/xbase/db_server.h"
#include "platform/xbase/server_guards.h"

namespace xbase {
class Transaction;
}

// The one way a window writes one record outside the big saves (a grid's cell, a field of
// the browse window, a memo text, a new catalogue row), by the steps every save takes:
//   1. On a shared table the write is kept by a journal (xbase::Transaction) and reaches the
//      table whole at the end, or not at all; an exclusive table has no other writer and is
//      written as it is.
//   2. The record is locked by the one lock rule (lock_rule.h); a lock another user still
//      holds after its attempts is answered in use, with the record's wording.
//   3. The record, read again under its lock, is compared with what the window loaded of it:
//      a record changed by another user since is refused with RecordChangedMessage() and
//      nothing is written.
// Every step answers a SaveAnswer, which the window shows once.

// The fields of a record as a window loaded (showed) them: position and value.
using LoadedFields = std::vector<std::pair<int, xbase::Value>>;

// The record's fields by position, memo texts included.
LoadedFields LoadedOf(xbase::DbServer& table);

// "El registro fue modificado por otro usuario; ..." for a write refused by step 3.
QString RecordChangedMessage();

// One write of one record, from Begin to End. Dropped before End, it writes nothing.
class RecordWrite {
public:
    RecordWrite();
    ~RecordWrite();
    RecordWrite(const RecordWrite&) = delete;
    RecordWrite& operator=(const RecordWrite&) = delete;

    // Stands `table` on record `recNo`, takes it (steps 1 and 2) and compares it with
    // `loaded` (step 3). Saved: the caller puts its fields into the current record and
    // ends. Otherwise nothing is held and the table keeps the record as it was.
    SaveAnswer Begin(xbase::DbServer& table, int64_t recNo, const LoadedFields& loaded = {});
    // Adds a blank record to `table` and stands on it, for the caller to fill.
    SaveAnswer BeginAppend(xbase::DbServer& table);
    // Writes what the caller put since Begin and lets go; a write that fails leaves the
    // table as it was (shared) and is the answer.
    SaveAnswer End();
    // Lets go without writing (the caller met a fault): on a shared table nothing it put
    // reaches the table. An exclusive table keeps what was put, so callers there put nothing
    // before they know the write stands.
    void Drop();

    // Between a saved Begin and End.
    bool active() const { return m_table != nullptr; }

private:
    SaveAnswer Start(xbase::DbServer& table);
    SaveAnswer Fail(SaveAnswer answer);

    xbase::DbServer* m_table = nullptr;
    std::unique_ptr<xbase::Transaction> m_tx;
    std::optional<xbase::RecordLock> m_lock;
};

// Begin, `write` (FieldPut on the table's current record; its fault writes nothing and is
// the answer), End.
SaveAnswer WriteRecord(xbase::DbServer& table, int64_t recNo, const LoadedFields& loaded,
                       const std::function<core::Status()>& write);
// BeginAppend, `fill`, End: a new record written whole with its first fields.
SaveAnswer AppendRecord(xbase::DbServer& table, const std::function<core::Status()>& fill);
