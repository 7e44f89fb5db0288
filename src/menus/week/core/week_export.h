#pragma once

#include <array>
#include <functional>
#include <vector>

#include <QString>

#include "menus/week/core/week_store.h"
#include "platform/core/status.h"

namespace xbase {
class DbServer;
}

// The weekly programme laid out for export: one row per meal and dish position, one dish
// pair (key, name) per day, as "TlSapSemana.dbf" keeps it for the export report
// "ExpSemanal.RPT". Widget-free; the weekly window runs it (week_export_report.h).

// A day's dish in a row; key 0 and no name where that day's menu has no dish there.
struct WeekDish {
    qint64 key = 0;
    QString name;
};

struct WeekExportRow {
    int meal = 0;   // TIEMPO: the meal type's position, as the dish line's COMIDA
    int order = 0;  // ORDEN: the dish's position within the meal
    std::array<WeekDish, kWeekDays> days;
};

// The name of a dish by its key: the first row of GINGREDIENTES with that key (trailing
// blanks dropped), "No Encontrado" when none has it.
using DishNamer = std::function<QString(qint64 key)>;
DishNamer DishNamesFromPickList();

// The week's rows in meal and position order, from its day records in "TlSAMSemana.dbf"
// (`days`) and the dish lines of each day's menu in "MenuDetail.DBF" (`details`). A day
// without a menu fills nothing; where one menu lists two dishes at the same meal and
// position, the later line wins. Both servers are left on their export orders.
std::vector<WeekExportRow> LayOutWeek(xbase::DbServer& days, xbase::DbServer& details,
                                      qint64 week, const DishNamer& nameOf);

// Writes the week's rows to "TlSapSemana.dbf" (`table`, shared): each row already stored for
// the week and still laid out is rewritten whole (every day pair), the week's other rows are
// deleted, so that a dish no longer in the week's menus is not exported again, and new rows
// are appended. Each row is locked around its write. A row held by someone else stops the
// write with a lock status (the rows written before it stand).
core::Status StoreWeekLayout(xbase::DbServer& table, qint64 week,
                             const std::vector<WeekExportRow>& rows);

// The export file's name: the trimmed week name with `/ \ : * ? " < > |` and control
// characters replaced by "_" (a name of dots only becomes "_"), or "Semana" and the week
// number when the name is empty; then ".csv".
QString WeekExportFileName(const QString& weekName, qint64 week);

// The export file's path inside `documents` (the home folder when `documents` is empty).
QString WeekExportPath(const QString& documents, const QString& weekName, qint64 week);
