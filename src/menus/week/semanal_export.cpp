// The weekly window's export button: the week laid out by meal and day in "TlSapSemana.dbf",
// then written by the export report "ExpSemanal.RPT" as a CSV file in the user's documents.

#include <QDir>
#include <QFileInfo>

#include "data/in_use_message.h"
#include "menus/week/core/week_export.h"
#include "menus/week/semanal.h"
#include "menus/week/week_export_report.h"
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
    const QString documents = GETSHELLFOLDER(kDocumentsFolder);
    const QString path = WeekExportPath(documents, weekName, week);
    const KitchenReportOutcome outcome = RunWeekExport(this, week, weekName, path);
    if (outcome.ran) {
        // The cook looks for the file in the documents: where there are none, the message
        // says why it went elsewhere.
        QString told = QStringLiteral("El programa semanal se exportó al archivo\n") +
                       QDir::toNativeSeparators(path);
        if (documents.isEmpty()) {
            told += QStringLiteral(u"\n(no hay carpeta de Documentos: se escribió en la "
                                   u"carpeta personal)");
        }
        notify::CurrentNotifier().Message(told, KitchenReportTitle(), notify::Icon::kInformation);
    } else {
        notify::CurrentNotifier().Error(
            QStringLiteral("No se pudo exportar el programa semanal al archivo\n") +
                QDir::toNativeSeparators(path) + QStringLiteral("\n") + outcome.fault,
            KitchenReportTitle());
    }
}
