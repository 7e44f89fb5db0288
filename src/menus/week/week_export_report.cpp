/*
 * Turns a week and a target path into a report job and returns the runner's outcome unchanged.
 */
#include "menus/week/week_export_report.h"

#include "shell/report_globals.h"

KitchenReportOutcome RunWeekExport(QObject* owner, qint64 week, const QString& weekName,
                                   const QString& path) {
    KitchenReport job;
    job.file = QStringLiteral("ExpSemanal.RPT");
    job.variables = ReportHeaderVariables();
    job.variables.emplace_back(QStringLiteral("nSemana"), xbase::Value(week));
    job.landscape = true;
    job.filter = QStringLiteral("TlSemana.Semana==%1").arg(week);
    job.output = KitchenReport::Output::kExport;
    job.message = QStringLiteral("Exportando el Programa ") + weekName;
    job.exportFile = path;
    // The caller shows the outcome's fault in its own message, so the job leaves it untold.
    job.tellFaults = false;
    return RunKitchenReport(owner, job);
}
