/*
 * Moves the four report-header texts between the table's record and a plain form. Load reads them
 * without padding, Check cuts them to the limit, and Save writes them under a record lock, first
 * giving an empty table its record. Save does not call Check, so the caller runs it beforehand.
 * SaveFailure words the answer when a step fails.
 */
#include "shell/core/general_data_form.h"

#include <optional>

#include "data/fault_text.h"
#include "data/general_data.h"
#include "data/lock_rule.h"
#include "data/schema.h"
#include "data/schema_fields.h"
#include "platform/core/trailing_blanks.h"
#include "platform/xbase/server_guards.h"

namespace {

// The general data are read by name: a table of the older layout is read as it stands.
QString Field(xbase::DbServer& table, const TableField& field) {
    return core::WithoutTrailingBlanks(table.FieldGet(field.name).string());
}

// Gives a table without its record the record back, under the table's lock.
core::Status RestoreRecord(xbase::DbServer& table) {
    std::optional<xbase::FileLock> lock;
    core::Status st = LockTableWithRetry(table, lock);
    // The count is read again under the lock, because another user may have put the record back
    // while this one waited; the fill is for an empty table only.
    if (st.ok() && table.LastRec() == 0) st = FillGeneralData(table, QString());
    return lock ? lock->Release(st) : st;
}

}  // namespace

GeneralDataForm GeneralDataForm::Load(xbase::DbServer& table) {
    GeneralDataForm form;
    if (!table.GoTop() || table.Eof()) return form;
    form.usuario = Field(table, general_field::kUsuario);
    form.dir1 = Field(table, general_field::kDir1);
    form.dir2 = Field(table, general_field::kDir2);
    form.dir3 = Field(table, general_field::kDir3);
    return form;
}

void GeneralDataForm::Check() {
    for (QString* text : {&usuario, &dir1, &dir2, &dir3}) text->truncate(kMaxLength);
}

SaveAnswer GeneralDataForm::Save(xbase::DbServer& table) const {
    core::Status st = table.LastRec() == 0 ? RestoreRecord(table) : core::Status::Ok();
    // The lock wanted here is the table's, so an in-use answer speaks of the table and not of a
    // record.
    if (!st.ok()) return SaveFailure(table, st, LockKind::kTable);
    if (!table.GoTo(1)) return SaveFailure(table, table.LastError());
    std::optional<xbase::RecordLock> lock;
    st = LockRecordWithRetry(table, lock);
    const std::pair<TableField, const QString*> fields[] = {{general_field::kUsuario, &usuario},
                                                            {general_field::kDir1, &dir1},
                                                            {general_field::kDir2, &dir2},
                                                            {general_field::kDir3, &dir3}};
    for (const auto& [field, text] : fields) {
        // After the first failed write the remaining fields and the commit are skipped, and that
        // fault is what Release is given.
        if (st.ok()) st = table.FieldPut(field.name, xbase::Value(*text));
    }
    if (st.ok()) st = table.Commit();
    st = lock->Release(st);
    return st.ok() ? SaveAnswer::Saved() : SaveFailure(table, st);
}

SaveAnswer GeneralDataForm::SaveFailure(const xbase::DbServer& table, const core::Status& st,
                                        LockKind lock) {
    if (st.ok()) return SaveAnswer::Saved();
    // A table another window or copy holds is in use, in the lock rule's one wording.
    if (st.IsLocked()) return SaveAnswer::Of(st, lock, TableFile(ProgramTable::kTalvenoraSA));
    // The status may be of another kind while the server itself reports a network error; that too
    // is answered as in use.
    if (table.NetErr()) return SaveAnswer::InUse(TableInUseMessage(TableFile(ProgramTable::kTalvenoraSA)));
    return SaveAnswer::Refused(
        QStringLiteral(u"No se pudieron guardar los datos generales en \"%1\".\n%2")
            .arg(TableFile(ProgramTable::kTalvenoraSA), FaultText(st)));
}
