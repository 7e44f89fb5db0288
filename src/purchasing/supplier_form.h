#pragma once

#include <cstdint>
#include <functional>

#include <QString>

#include "platform/core/status.h"
#include "platform/xbase/db_server.h"

// One supplier of "Proveedores.DBF" as the supplier window's form shows it, and its reading
// and writing. Widget-free.
struct SupplierForm {
    int64_t number = 0;  // NUMERO; 0 for a supplier not saved yet
    QString shortName;   // NCorto
    QString name;        // Nombre
    QString contact;     // Contacto
    QString address;     // Direccion (memo), lines separated by "\n"
    QString phone;       // Telefono
    QString fax;         // Fax
    QString rfc;         // RFC, upper case without the dashes the edit shows
    QString notes;       // Dadicional (memo), lines separated by "\n"
};

// The current record of `table`, texts without the blanks that pad them to their fields.
SupplierForm ReadSupplier(xbase::DbServer& table);

// Writes the eight texts of `form` into record `recNo` of `table` (shared), each cut to its
// field's width, under a lock on the record; memo lines are stored with CR LF. `recNo` 0 is a
// new supplier: it takes its number from `takeNumber` (the general-data counter, under that
// record's lock) only now, then a record is appended. The number of an existing supplier is
// kept. Returns the record written, or the reason nothing was written (kLocked when another
// user holds the record). A number that cannot be taken is told to the user by `takeNumber`,
// which throws ProgramError; nothing is written then either.
core::Result<int64_t> WriteSupplier(xbase::DbServer& table, int64_t recNo, const SupplierForm& form,
                                    const std::function<int64_t()>& takeNumber);
