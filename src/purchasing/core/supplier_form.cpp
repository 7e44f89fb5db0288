/*
 * Reads a supplier record into a form and writes a form back under a record lock and a
 * transaction. ReadSupplier serves both for loading and, inside SaveSupplier, for checking under
 * the lock that the record still equals what was loaded, so both sides of that comparison are
 * normalised alike. Memo texts use LF in the form and CR LF in the table. In SaveSupplier one
 * status runs through the steps, and the first failure skips the remaining writes and commits.
 */
#include "purchasing/core/supplier_form.h"

#include <optional>
#include <utility>

#include <QFileInfo>

#include "data/counters.h"
#include "data/fault_text.h"
#include "data/lock_rule.h"
#include "data/schema_fields.h"
#include "platform/core/trailing_blanks.h"
#include "platform/xbase/transaction.h"

namespace {

// Memo lines as the program's other tools read them: CR LF.
QString StoredLines(QString text) {
    // Existing CR LF pairs are reduced to LF first; otherwise "a\r\nb" would become "a\r\r\nb" in
    // the next step.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

QString ShownLines(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

}  // namespace

SupplierForm ReadSupplier(xbase::DbServer& t) {
    namespace s = supplier_field;
    // Only trailing blanks go; leading ones are part of the text and count in the comparison of a
    // save.
    auto text = [&t](const TableField& field) {
        return core::WithoutTrailingBlanks(t.FieldGet(field.position).string());
    };
    SupplierForm f;
    f.number = int64_t(t.FieldGet(s::kNumero.position).number());
    f.shortName = text(s::kNCorto);
    f.name = text(s::kNombre);
    f.contact = text(s::kContacto);
    f.address = ShownLines(text(s::kDireccion));
    f.phone = text(s::kTelefono);
    f.fax = text(s::kFax);
    f.rfc = text(s::kRfc);
    f.notes = ShownLines(text(s::kDAdicional));
    return f;
}

QString SupplierChangedMessage() {
    return QStringLiteral(u"El proveedor fue modificado por otro usuario; vuelva a cargarlo "
                          u"antes de guardar");
}

SupplierSave SaveSupplier(xbase::DbServer& t, int64_t recNo, const SupplierForm& form,
                          const SupplierForm& loaded, xbase::DbServer* general) {
    SupplierSave out;
    // A lock held elsewhere becomes the in-use answer; any other failure becomes a refusal naming
    // the table's file and the fault.
    auto fail = [&out, &t](const core::Status& st) {
        out.answer = st.IsLocked()
                         ? SaveAnswer::InUse()
                         : SaveAnswer::Refused(
                               QStringLiteral(u"No se pudo guardar el proveedor en \"%1\".\n%2")
                                   .arg(QFileInfo(t.FileName()).fileName(), FaultText(st)));
        return out;
    };
    // The short name is what the supplier lists and pick lists show: without it the supplier
    // would be a blank row.
    if (form.shortName.trimmed().isEmpty()) {
        out.answer = SaveAnswer::Refused(QStringLiteral(u"Debe indicar el nombre corto del proveedor"));
        return out;
    }
    // The record and its memo texts go to the table in one go, or not at all.
    xbase::Transaction tx;
    core::Status st = tx.Enlist(t);
    if (!st.ok()) return fail(st);
    std::optional<xbase::RecordLock> lock;
    if (recNo == 0) {
        // The number is taken before the append, so a counter that fails leaves no record behind.
        // Its status is answered directly because fail would name the supplier table.
        const core::Result<qint64> number = TryTakeCounterNumber(general, Counter::kProv);
        if (!number.ok()) {
            out.answer = SaveAnswer::Told(number.status());
            return out;
        }
        st = t.Append();  // the new record comes locked; the guard lets it go
        if (st.ok()) st = LockRecordWithRetry(t, lock, t.RecNo());
        if (st.ok())
            st = t.FieldPut(supplier_field::kNumero.position, xbase::Value(double(number.value())));
    } else {
        // A failed move has two causes: the server reports an error, which is passed on, or it
        // reports none and the record simply does not exist, which becomes NotFound.
        if (!t.GoTo(recNo) || t.Eof()) {
            st = t.LastError().ok()
                     ? core::Status::NotFound(QStringLiteral("no record %1").arg(recNo))
                           .With({.fault = core::Fault::kNoRecord,
                                  .file = t.FileName(),
                                  .record = recNo})
                     : t.LastError();
        }
        if (st.ok()) st = LockRecordWithRetry(t, lock);
        if (!st.ok()) return fail(st);  // nothing written
        // The lock read the record again: another user's save shows in it.
        if (!(ReadSupplier(t) == loaded)) {
            out.answer = SaveAnswer::Refused(SupplierChangedMessage());
            return out;
        }
    }
    namespace s = supplier_field;
    // The supplier number is left out: a new record received it above, an existing one keeps its
    // own.
    const std::pair<TableField, QString> fields[] = {
        {s::kNCorto, form.shortName}, {s::kNombre, form.name},
        {s::kContacto, form.contact}, {s::kDireccion, StoredLines(form.address)},
        {s::kTelefono, form.phone},   {s::kFax, form.fax},
        {s::kRfc, form.rfc},          {s::kDAdicional, StoredLines(form.notes)},
    };
    for (const auto& [field, value] : fields) {
        if (st.ok()) st = t.FieldPut(field.position, xbase::Value(value));
    }
    if (st.ok()) st = t.Commit();
    if (st.ok()) st = tx.Commit();
    // Read back because a text can be cut to its field's width. If the typed text served as the
    // next `loaded`, the comparison would take the cut for another user's change.
    if (st.ok()) out.stored = ReadSupplier(t);
    // Reached after a failed write too, so the lock is let go either way; Release takes the status
    // so far and returns the one to report.
    if (lock) st = lock->Release(st);
    if (!st.ok()) return fail(st);
    out.recNo = t.RecNo();
    out.answer = SaveAnswer::Saved();
    return out;
}
