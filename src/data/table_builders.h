#pragma once

#include <functional>

#include <QString>

#include "data/schema.h"
#include "platform/core/status.h"
#include "platform/xbase/db_server.h"

// One builder per table layout. A builder creates its table in the current folder (the data
// folder) from its layout, replacing a table of that name with its memo and bag, creates the
// tags in their order over the empty table, and writes the first record where the table has
// one. A builder that fails answers why, naming the table (TableBuildFailure); it tells
// nobody: the command that called shows the answer.

// Writes the first record into a table the builder holds open exclusively.
using FirstRecord = std::function<core::Status(xbase::DbServer& table)>;

// The builder's steps for `layout`; Status instead of a message. `firstRecord` may be empty.
core::Status BuildTable(const TableLayout& layout, const FirstRecord& firstRecord = {});

// BuildTable, a failure worded for the user: "No se pudo crear la tabla "<file>"." and the
// fault on the next line.
core::Status BuildTableNamed(const TableLayout& layout, const FirstRecord& firstRecord = {});

// The first records of the tables that have one.
core::Status WriteDefaultSupplier(xbase::DbServer& table);   // 1, "*Omisión"
core::Status WriteDefaultMeal(xbase::DbServer& table);       // "Comida", 100 diners, 1
core::Status WriteFirstGeneralData(xbase::DbServer& table);  // 20000, 40000, 1

[[nodiscard]] core::Status CREATE_MENUMASTER();
[[nodiscard]] core::Status CREATE_MENUDETAIL();
[[nodiscard]] core::Status CREATE_PERSONAL();
[[nodiscard]] core::Status CREATE_TLRECETASMAST();
[[nodiscard]] core::Status CREATE_TLRECETASING();
// With `firstRecord` the one general-data record with the first-start counters.
[[nodiscard]] core::Status CREATE_TALVENORASA(bool firstRecord);
[[nodiscard]] core::Status CREATE_PROVEEDORES();
[[nodiscard]] core::Status CREATE_COMIDAS();
[[nodiscard]] core::Status CREATE_MENUINGS(const QString& name = QStringLiteral("MenuIngs"));
[[nodiscard]] core::Status CREATE_MENUINGCTL(const QString& name = QStringLiteral("MenuIngCtl"));
[[nodiscard]] core::Status CREATE_TLRECETASPROC();
[[nodiscard]] core::Status CREATE_PRECIOS();
[[nodiscard]] core::Status CREATE_TLSAMSEMANA();
[[nodiscard]] core::Status CREATE_TLSAPSEMANA();
[[nodiscard]] core::Status CREATE_TLSEMANA();
// Named layouts and tables nothing else opens; no caller in the program.
[[nodiscard]] core::Status CREATE_PERSONAL1();
[[nodiscard]] core::Status CREATE_TLINGREDS();
[[nodiscard]] core::Status CREATE_TLRECETASMAST1();
[[nodiscard]] core::Status CREATE_RECOMIENDA();
[[nodiscard]] core::Status CREATE_EQUIVALENTES();
