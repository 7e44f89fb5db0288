#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <QString>

#include "platform/core/status.h"
#include "platform/report/report_definition.h"
#include "platform/xbase/value.h"

// The report engine's view of a table: a cursor in the table's current order.
namespace report {

class Cursor {
public:
    virtual ~Cursor() = default;

    virtual int FieldCount() const = 0;
    // REQUIRES: 0 <= i < FieldCount()
    virtual QString FieldName(int i) const = 0;
    // The value of field i of the current record; blank values at end of file.
    virtual xbase::Value FieldGet(int i) = 0;

    virtual core::Status GoTop() = 0;
    virtual core::Status Skip() = 0;
    virtual bool Eof() const = 0;
    virtual int64_t RecNo() const = 0;
    // Positions on record `recNo`; a number outside the table puts the cursor at end of file.
    virtual core::Status GoTo(int64_t recNo) = 0;
    virtual bool Deleted() = 0;

    // Positions on the first record whose key in the current order equals `key` (a shorter
    // text matches as a prefix); end of file and false when there is none.
    virtual core::Result<bool> Seek(const xbase::Value& key) = 0;
    // True while the current record's key still matches `key` as Seek matched it.
    virtual core::Result<bool> KeyMatches(const xbase::Value& key) = 0;
    // The current record's key in the current order (what Seek compares).
    virtual core::Result<xbase::Value> Key() {
        return core::Status::NotSupported(QStringLiteral("this table has no key"));
    }
};

// Opens the table a source names. `tablePath` and `indexPath` are already resolved
// against the report's folder and the caller's alias list.
using CursorFactory = std::function<core::Result<std::unique_ptr<Cursor>>(
    const Source& source, const QString& tablePath, const QString& indexPath)>;

}  // namespace report
