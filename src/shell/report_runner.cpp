/*
 * Carries out one report job in a single pass over a report object on the stack. The local flag
 * `ran` links the steps: once prepare, connecting or output refuses, what follows is skipped. Both
 * return paths close the report, and a failed run hands back the engine's error text.
 */
#include "shell/report_runner.h"

#include <memory>

#include <QDir>

#include "platform/notify/held_notices.h"
#include "platform/notify/notifier.h"
#include "shell/rpreport2.h"

const QString& KitchenReportTitle() {
    static const QString kTitle = QStringLiteral("Talvenora SA");
    return kTitle;
}

KitchenReportOutcome RunKitchenReport(QObject* owner, const KitchenReport& job) {
    KitchenReportOutcome outcome;
    // The engine's own words about a report file it cannot read are told once, below, with
    // the file's name; a caller that tells faults itself hears none of the engine's words.
    auto held = std::make_unique<notify::HeldNotices>();
    RPREPORT2 rep(owner, job.file, QDir::currentPath(), job.aliases);
    // The hold ends here so that the Error below, and whatever `prepare` tells, reaches the user.
    held.reset();
    if (!rep.IsValid()) {
        outcome.fault = rep.errorText();
        if (job.tellFaults) {
            notify::CurrentNotifier().Error(QStringLiteral("No se pudo abrir el reporte ") +
                                                job.file + QStringLiteral("\n") + outcome.fault,
                                            KitchenReportTitle());
        }
        rep.Close();
        return outcome;
    }
    bool ran = !job.prepare || job.prepare();
    // `held` was declared before `rep`, so this second hold outlasts Close and the report's
    // destruction.
    if (!job.tellFaults) held = std::make_unique<notify::HeldNotices>();
    if (ran) ran = rep.Connect2Source();
    if (ran) {
        for (const auto& [name, value] : job.variables) rep.SetVariableValue(name, value);
        for (const auto& [name, value] : job.variables) rep.SetVarUpdateValue(name, value);
        if (job.paper != 0) rep.SetPaperSize(job.paper);
        rep.SetLandscape(job.landscape);
        if (!job.filter.isEmpty()) rep.SetFilterExpression(job.filter);
        switch (job.output) {
            case KitchenReport::Output::kPrint:
                ran = rep.Print(job.job, job.printFile, KitchenReportTitle(), job.message);
                break;
            case KitchenReport::Output::kPreview:
                // The override returns false after each preview, so its result is not read and
                // `ran` stays true.
                rep.PrintPreview(job.job, job.printFile, KitchenReportTitle(), job.message);
                break;
            case KitchenReport::Output::kExport:
                ran = rep.PrintExport(KitchenReportTitle(), job.message,
                                      report::ExportKind::RP_ASCII, job.exportFile);
                break;
        }
    }
    // After a refusal by `prepare` this is still the engine's text, not prepare's reason.
    if (!ran) outcome.fault = rep.errorText();
    outcome.ran = ran;
    rep.Close();
    return outcome;
}
