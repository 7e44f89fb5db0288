#pragma once

#include <QString>

#include "data/save_answer.h"
#include "platform/core/status.h"
#include "platform/xbase/db_server.h"

// What "Información General" keeps, without its widgets: the organisation's name and three
// lines for the report headers, in the one record of "TalvenoraSA.DBF". Loaded from the
// record, checked against the window's width, and saved under the record's lock.
class GeneralDataForm {
public:
    // The longest text each edit takes (the fields hold 70 characters).
    static constexpr int kMaxLength = 70;

    QString usuario;
    QString dir1;
    QString dir2;
    QString dir3;

    // The texts of the table's record, without the blanks that pad them to the field's width
    // (a full-width padded text would leave no room to type). Empty texts when the table has
    // no record.
    static GeneralDataForm Load(xbase::DbServer& table);

    // Each text cut to kMaxLength characters.
    void Check();

    // Writes USUARIO, Dir1, Dir2 and Dir3 into record 1 and nothing else, so that counters
    // taken since the window opened are kept: the record is locked by the lock rule, which
    // reads it again, then written and committed. A table that lost its record gets it back
    // first (under the table's lock), its counters continuing after the keys in use. A lock
    // another user holds is the in-use answer, any other fault a refusal naming the table
    // (SaveFailure). Tells nobody.
    SaveAnswer Save(xbase::DbServer& table) const;

    // The answer of a failed write or close: in use (`lock` says of what), or refused with
    // the fault naming the table.
    static SaveAnswer SaveFailure(const xbase::DbServer& table, const core::Status& st,
                                  LockKind lock = LockKind::kRecord);
};
