#pragma once

#include <vector>

#include <QString>

#include "data/in_use_message.h"
#include "platform/core/status.h"
#include "platform/xbase/db_server.h"

// The one answer of every save of the kitchen windows: saved, refused with its message (a
// check failed, a record changed by another user meanwhile, a write failed) or in use with
// the in-use message. A save tells nobody; its window shows the answer, once.
struct SaveAnswer {
    enum class Kind { kSaved, kRefused, kInUse };
    Kind kind = Kind::kSaved;
    QString message;  // empty when saved

    static SaveAnswer Saved() { return {}; }
    static SaveAnswer Refused(QString message) { return {Kind::kRefused, std::move(message)}; }
    static SaveAnswer InUse(QString message = RecordInUseMessage()) {
        return {Kind::kInUse, std::move(message)};
    }
    // The answer of a write's status: ok is saved; a lock another user holds is in use, in
    // the wording of `lock` (`fileName` names the table of a table lock); any other fault is
    // refused with its wording for the cook (`FaultText`).
    static SaveAnswer Of(const core::Status& status, LockKind lock = LockKind::kRecord,
                         const QString& fileName = {});
    // The same in the status's own wording (a counter's, which names its table): locked is
    // in use, anything else refused, each with `FaultText`.
    static SaveAnswer Told(const core::Status& status);

    bool saved() const { return kind == Kind::kSaved; }
    explicit operator bool() const { return saved(); }
};

// The answer of a lock on the whole of `table` that a save could not take: in use, in the
// table's wording, when another holds it; any other fault refused, `lead` over its message.
SaveAnswer TableLockAnswer(const xbase::DbServer& table, const core::Status& status,
                           const QString& lead);

// What a window keeps of a record it loaded, to find at its save whether another user saved
// the record meanwhile: the values of the record's fields (memo texts only with `memos`, since
// reading them costs a read of the memo file). The save compares it with the record it has
// just locked, which it reads anyway.
using RecordStamp = std::vector<xbase::Value>;
RecordStamp StampOf(xbase::DbServer& table, bool memos = false);
