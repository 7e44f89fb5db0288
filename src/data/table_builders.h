#pragma once

#include <functional>

#include <QString>

#include "data/schema.h"
#include "platform/core/status.h"
#include "platform/xbase/db_server.h"

// One builder per table layout. A builder creates its table in the current folder (the data
// folder) from its layout, replacing a table of that name with its memo and bag, creates the
// tags in their order over the empty table, and writes the first record where the table has
// one. A builder that fails tells the user, naming the table, and throws ProgramError.

// Writes the first record into a table the builder holds open exclusively.
using FirstRecord = std::function<core::Status(xbase::DbServer& table)>;

// The builder's steps for `layout`; Status instead of a message. `firstRecord` may be empty.
core::Status BuildTable(const TableLayout& layout, const FirstRecord& firstRecord = {});

// BuildTable, and on failure a message naming the table and ProgramError.
void BuildTableOrAbandon(const TableLayout& layout, const FirstRecord& firstRecord = {});

// The first records of the tables that have one.
core::Status WriteDefaultSupplier(xbase::DbServer& table);   // 1, "*Omisión"
core::Status WriteDefaultMeal(xbase::DbServer& table);       // "Comida", 100 diners, 1
core::Status WriteFirstGeneralData(xbase::DbServer& table);  // 20000, 40000, 1

void CREATE_MENUMASTER();
void CREATE_MENUDETAIL();
void CREATE_PERSONAL();
void CREATE_TLRECETASMAST();
void CREATE_TLRECETASING();
// With `firstRecord` the one general-data record with the first-start counters.
void CREATE_TALVENORASA(bool firstRecord);
void CREATE_PROVEEDORES();
void CREATE_COMIDAS();
void CREATE_MENUINGS(const QString& name = QStringLiteral("MenuIngs"));
void CREATE_MENUINGCTL(const QString& name = QStringLiteral("MenuIngCtl"));
void CREATE_TLRECETASPROC();
void CREATE_PRECIOS();
void CREATE_TLSAMSEMANA();
void CREATE_TLSAPSEMANA();
void CREATE_TLSEMANA();
// Named layouts and tables nothing else opens; no caller in the program.
void CREATE_PERSONAL1();
void CREATE_TLINGREDS();
void CREATE_TLRECETASMAST1();
void CREATE_RECOMIENDA();
void CREATE_EQUIVALENTES();
