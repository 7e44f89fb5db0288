// The weekly window's export button: the week laid out by meal and day in "TlSapSemana.dbf",
// then written by the export report "ExpSemanal.RPT" as a CSV file in the user's documents.

#include <QDir>
#include <QFileInfo>

#include "data/in_use_message.h"
#include "menus/week/semanal.h"
#include "menus/week/week_export.h"
#include "platform/notify/notifier.h"
#include "platform/xbase/db_server.h"
#include "shell/report_runner.h"
#include "shell/shell_folder.h"

namespace {

constexpr int kDocumentsFolder = 0x0005;  // the user's documents

}  // namespace

void SEMANAL::PEXPORTA() {
    // The export shows what is stored: a change not yet saved is saved first, and a week that
    // cannot be saved is not exported.
    if (LMODIFICADO && !PBGUARDAR()) return;
    const qint64 week = NNUMSEMANA;
    const core::Status stored =
        StoreWeekLayout(*m_t.export_, week,
                        LayOutWeek(*m_t.dias, *m_t.detail, week, DishNamesFromPickList()));
    if (!stored.ok()) {
        const QString table = QFileInfo(m_t.export_->FileName()).fileName();
        notify::CurrentNotifier().Error(LockFailureMessage(stored, LockKind::kRecord, table),
                                        KitchenReportTitle());
        return;
    }

    const QString weekName = CSEMANAL().trimmed();
    const QString path = WeekExportPath(GETSHELLFOLDER(kDocumentsFolder), weekName, week);
    const KitchenReportOutcome outcome = RunWeekExport(this, week, weekName, path);
    if (outcome.ran) {
        notify::CurrentNotifier().Message(
            QStringLiteral("El programa semanal se exportó al archivo\n") +
                QDir::toNativeSeparators(path),
            KitchenReportTitle(), notify::Icon::kInformation);
    } else {
        notify::CurrentNotifier().Error(
            QStringLiteral("No se pudo exportar el programa semanal al archivo\n") +
                QDir::toNativeSeparators(path) + QStringLiteral("\n") + outcome.fault,
            KitchenReportTitle());
    }
}
