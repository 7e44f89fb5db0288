#pragma once

#include <memory>

#include <QString>

#include "data/notices.h"
#include "data/schema.h"
#include "platform/core/status.h"
#include "platform/xbase/db_server.h"

// The table servers the whole program shares. Each global holds an open server or nothing
// (nullptr): a table that could not be opened leaves its global empty (its notice names it),
// so callers test the pointer before use.

extern std::unique_ptr<xbase::DbServer> GDBGENERAL;     // "TalvenoraSA.DBF"
extern std::unique_ptr<xbase::DbServer> GDBINGRED;      // the catalogue named by GBASEINGRED
extern std::unique_ptr<xbase::DbServer> GDBPERSONAL;    // "Personal.DBF"
extern std::unique_ptr<xbase::DbServer> GDBCATEGORIAS;  // "RecCateg.Dbf"
// "Proveedores.DBF", only while the supplier window is open and briefly at start;
// LLENAPROVEEDORES closes it.
extern std::unique_ptr<xbase::DbServer> GDBPROVEEDORES;

// File names of the shipped catalogue and its index ("TlIngredSA.Dbf", "TlIngredSA.CDX").
extern QString GBASEINGRED;
extern QString GINDICEINGRED;

// Opens GDBGENERAL, GDBINGRED (on the file GBASEINGRED names at this moment), GDBPERSONAL
// and GDBCATEGORIAS, in that order, shared and read-write, each in record order on its first
// record with its bag open. A table that cannot be opened is named in a notice; the others
// open all the same. Tells nobody: the main window shows the notices.
Notices ABREBD();

// Closes the four servers in the same order and empties their globals; an empty global is
// passed over (the category window holds "RecCateg.Dbf" for itself while it is open). A
// close that fails is a notice.
Notices CIERRABD();

// Opens `fileName` shared and read-write in the current folder, in the order of tag `tag`
// (record order when empty), on its first record; when it cannot be opened or has no such
// tag, the answer is the fault in the words the user is told: "No se pudo abrir la tabla
// "<file>"." and the cause. The start-up opens GDBPROVEEDORES on "NUMERO", the supplier
// window on "NOMBRE". Windows use OpenSharedTableOrShow (shell/answer_boxes.h).
core::Result<std::unique_ptr<xbase::DbServer>> OpenSharedTable(const QString& fileName,
                                                               const QString& tag = {});
// The same on the program's table `table` (its one file name, TableFile).
core::Result<std::unique_ptr<xbase::DbServer>> OpenSharedTable(ProgramTable table,
                                                               const QString& tag = {});
