#pragma once

#include <memory>

#include <QString>

#include "platform/core/status.h"

namespace xbase {
class DbServer;
}

// The meal types of "TlComidas.DBF" (name, diners, position): every menu refers to a meal
// type by its position among the table's records, so the positions stored in `Numero` must
// follow the records. The table is TableFile(ProgramTable::kComidas).

// Removes the deleted meal types for good, gives 100 diners to every meal type that has none
// and writes each record's position into `Numero`. REQUIRES: `table` open exclusively.
core::Status FinishMealTypes(xbase::DbServer& table);

// Opens "TlComidas.DBF" exclusively in record order. When another window or program holds
// it, the in-use message names the table and the answer is nullptr; any other failure is
// told too.
std::unique_ptr<xbase::DbServer> OpenMealTypesExclusive();

// Opens "TlComidas.DBF" shared, for the windows that read the meal types. Told and nullptr
// as above.
std::unique_ptr<xbase::DbServer> OpenMealTypesShared();

// Tells the user that `file` is held by another window or program.
void TellTableInUse(const QString& file, const QString& caption);
