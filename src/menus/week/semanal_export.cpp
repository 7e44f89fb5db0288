// The weekly window's export button: the week laid out by meal and day in "TlSapSemana.dbf",
// then written by the export report "ExpSemanal.RPT" as a CSV file in the user's documents.

#include <QDir>
#include <QFileInfo>

#include "data/in_use_message.h"
#include "menus/week/semanal.h"
#include "menus/week/week_export.h"
#include "platform/notify/held_notices.h"
#include "platform/notify/notifier.h"
#include "platform/report/rp_report.h"
#include "platform/xbase/db_server.h"
#include "shell/report_globals.h"
#include "shell/shell_folder.h"

namespace {

const QString kProgramTitle = QStringLiteral("Talvenora SA");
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
                                        kProgramTitle);
        return;
    }

    const QString weekName = CSEMANAL().trimmed();
    const QString path = WeekExportPath(GETSHELLFOLDER(kDocumentsFolder), weekName, week);
    bool exported = false;
    QString fault;
    {
        // The engine's own words about a fault are told once below, with the file's path.
        notify::HeldNotices held;
        report::RpReport rep(this, QStringLiteral("ExpSemanal.RPT"), QString());
        if (rep.IsValid()) {
            const QString filter = QStringLiteral("TlSemana.Semana==%1").arg(week);
            if (rep.Connect2Source()) {
                const std::pair<QString, xbase::Value> variables[] = {
                    {QStringLiteral("Usuario"), GUSUARIO},   {QStringLiteral("dgp"), GREG01},
                    {QStringLiteral("ssa"), GREG02},         {QStringLiteral("Direccion"), GDIR1},
                    {QStringLiteral("Telefonos"), GDIR2},    {QStringLiteral("Email"), GDIR3},
                    {QStringLiteral("nSemana"), xbase::Value(week)},
                };
                for (const auto& [name, value] : variables) rep.SetVariableValue(name, value);
                for (const auto& [name, value] : variables) rep.SetVarUpdateExpression(name, value);
                rep.SetLandscape(true);
                rep.SetFilterExpression(filter);
                exported = rep.PrintExport(kProgramTitle,
                                           QStringLiteral("Exportando el Programa ") + weekName,
                                           report::ExportKind::RP_ASCII, path);
            }
        }
        fault = rep.errorText();
        rep.Close();
    }
    if (exported) {
        notify::CurrentNotifier().Message(
            QStringLiteral("El programa semanal se exportó al archivo\n") +
                QDir::toNativeSeparators(path),
            kProgramTitle, notify::Icon::kInformation);
    } else {
        notify::CurrentNotifier().Error(
            QStringLiteral("No se pudo exportar el programa semanal al archivo\n") +
                QDir::toNativeSeparators(path) + QStringLiteral("\n") + fault,
            kProgramTitle);
    }
}
