#pragma once

#include <QString>

#include "platform/core/status.h"

// The one wording of every window for a table or a record that another user (or window) holds.
//   table:  "La tabla " + its file name + " está en uso; intente más tarde"
//   record: "El registro está en uso; intente más tarde"
QString TableInUseMessage(const QString& fileName);
QString RecordInUseMessage();

// The message for a failed lock: the table's wording for a file lock (`fileName` the table's
// file name as the user knows it), the record's for a record lock. Other failures keep their
// own wording (`FaultText`), which names the file and the fault.
enum class LockKind { kTable, kRecord };
QString LockFailureMessage(const core::Status& status, LockKind kind, const QString& fileName);
