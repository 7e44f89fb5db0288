#pragma once

#include <vector>

#include "data/schema.h"

// Shared between the two halves of the schema (schema.cpp, schema_purchasing.cpp); not for
// other callers.

// The layouts of the supplier, price, meal, menu, week and purchase-list tables.
TableLayout PurchasingLayout(ProgramTable table);
