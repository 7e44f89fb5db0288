#pragma once

#include <QList>
#include <QString>

#include "platform/core/status.h"

// One entry of a table's structure list: what DbServer::Create takes and DbServer::DbStruct
// gives back.
namespace xbase {

struct FieldSpec {
    QString name;       // up to 10 characters; compared without regard to case
    char type = 'C';    // C, N, L, D or M
    int length = 0;     // C 1-254; N 1-20; L 1; D 8; M 10
    int decimals = 0;   // N only: 0, or at most length - 2

    bool operator==(const FieldSpec& o) const {
        return name.compare(o.name, Qt::CaseInsensitive) == 0 && type == o.type &&
               length == o.length && decimals == o.decimals;
    }
};

using FieldList = QList<FieldSpec>;

// Checks a structure list before a table is made from it: names (letters, digits and '_',
// starting with a letter, at most 10 characters, no two alike without regard to case), type
// letters, widths and decimals. InvalidArgument names the field and the fault.
core::Status ValidateStructure(const FieldList& fields);

}  // namespace xbase
