#pragma once

#include <cstdint>

#include <QString>

#include "data/save_answer.h"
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

    bool operator==(const SupplierForm&) const = default;
};

// The current record of `table`, texts without the blanks that pad them to their fields.
SupplierForm ReadSupplier(xbase::DbServer& table);

// The refusal of a save over another user's save of the same supplier.
QString SupplierChangedMessage();

struct SupplierSave {
    SaveAnswer answer;
    int64_t recNo = 0;    // the record written
    SupplierForm stored;  // the supplier as stored now, for the next save's check
};

// A short name that is empty or blank is refused with "Debe indicar el nombre corto del
// proveedor" and nothing is written (nor a number taken).
// Writes the eight texts of `form` into record `recNo` of `table` (shared), each cut to its
// field's width, under a lock on the record taken by the lock rule; memo lines are stored
// with CR LF. An existing supplier whose record no longer reads as `loaded` (the supplier as
// the window read it: another user saved it meanwhile) is refused with
// SupplierChangedMessage and nothing is written. `recNo` 0 is a new supplier: it takes its
// number from the counter of `general` only now (the counter's message when it cannot), then
// a record is appended. The number of an existing supplier is kept. Tells nobody: the window
// shows the answer (a record another user holds: the in-use answer).
SupplierSave SaveSupplier(xbase::DbServer& table, int64_t recNo, const SupplierForm& form,
                          const SupplierForm& loaded, xbase::DbServer* general);
