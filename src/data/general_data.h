#pragma once

#include <QString>

#include "data/counter_rules.h"
#include "platform/core/status.h"
#include "platform/xbase/db_server.h"

// Making and refilling the one general-data record so that its counters never go back.

// The largest key the counter has handed out that is still in its table (deleted records
// included: their numbers are not given again); 0 when the table is missing or empty.
// NotFound never; a table that exists but cannot be read is an error naming it.
core::Result<qint64> LargestKeyInUse(const CounterRule& rule);

// On `general` (a server of "TalvenoraSA.DBF" held exclusively): appends the records of
// `oldFile` by field name when it is given and exists, appends one empty record when the
// table has none, then raises each counter of the first record to at least its first-start
// value and the largest key already in its table. Counters already higher are kept; a
// counter with nothing to raise is not written.
core::Status FillGeneralData(xbase::DbServer& general, const QString& oldFile);

// Opens "TalvenoraSA.DBF" exclusively and runs FillGeneralData on it.
core::Status RefillGeneralDataFile(const QString& oldFile);
