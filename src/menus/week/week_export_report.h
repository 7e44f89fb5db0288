#pragma once

#include <QString>

#include "shell/report_runner.h"

class QObject;

// Writes the week's export file `path` with the export report "ExpSemanal.RPT" of the current
// folder over the week's rows of "TlSapSemana.dbf" (StoreWeekLayout writes them): the report
// header's variables and "nSemana" as values, landscape, filtered to the week; the message
// names the week. Nothing is told to the user: the outcome carries the engine's fault.
KitchenReportOutcome RunWeekExport(QObject* owner, qint64 week, const QString& weekName,
                                   const QString& path);
