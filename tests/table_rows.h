#pragma once

#include <QString>
#include <QStringList>

#include "platform/xbase/db_server.h"

// Every record of the open table `t`, in record order, as one line of text: "*" or " " for
// the deletion mark, then each field after a "|". Tests compare a table before and after an
// operation through it.
inline QStringList TableRows(xbase::DbServer& t) {
    QStringList rows;
    for (int64_t r = 1; r <= t.LastRec(); ++r) {
        if (!t.GoTo(r)) break;
        QString row = t.Deleted() ? QStringLiteral("*") : QStringLiteral(" ");
        for (int f = 1; f <= t.FCount(); ++f) {
            const xbase::Value v = t.FieldGet(f);
            row += QLatin1Char('|') + (v.isNumber() ? QString::number(v.number(), 'g', 12)
                                                    : v.string());
        }
        rows << row;
    }
    return rows;
}
