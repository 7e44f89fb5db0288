/*
 * Runs the backup, restore and pack commands on tables the program itself may hold open. Each
 * command closes shared servers through a SharedServerPause, works on the freed files and then
 * opens the servers again, even when the work failed. Notices are added in the order the problems
 * arise, and the result combines the success of the work with that of the reopening. In the pack,
 * a table that fails does not keep the following ones from being tried.
 */
#include "data/maintenance.h"

#include <vector>

#include "data/backup.h"
#include "data/fault_text.h"
#include "data/maintenance_servers.h"
#include "data/restore.h"
#include "data/schema.h"
#include "data/shared_servers.h"
#include "platform/core/file_resolver.h"
#include "platform/xbase/db_server.h"

namespace {

// The table a shared server had open, else the file of that name in the data folder.
QString TableFile(const SharedServerPause& pause, const std::unique_ptr<xbase::DbServer>& global,
                  const QString& dataFolder, const QString& fileName) {
    // The pause noted the path before closing the server. An empty global matches no paused entry,
    // as null servers are not recorded, and so falls back to the folder.
    const QString file = pause.FileOf(global.get());
    return file.isEmpty() ? core::ResolveInFolder(dataFolder, fileName) : file;
}

// Opens `file` exclusively into `server`; names the table in a notice when it cannot.
bool OpenExclusive(xbase::DbServer& server, const QString& file, const QString& caption,
                   Notices& told) {
    const core::Status st = server.Open(file, xbase::DbServer::Share::kExclusive, false);
    if (st.ok()) return true;
    const QString text =
        server.NetErr()
            ? QStringLiteral(
                  u"La tabla \"%1\" está en uso por otra ventana o programa.\n"
                  u"Ciérrela e intente de nuevo.")
                  .arg(file)
            : QStringLiteral(u"No se pudo abrir la tabla \"%1\".\n%2").arg(file, FaultText(st));
    told.Error(text, caption);
    return false;
}

bool ReportFailure(const core::Status& st, const QString& caption, Notices& told) {
    if (st.ok()) return true;
    told.Error(FaultText(st), caption);
    return false;
}

}  // namespace

void RESPALDO(const std::function<void()>& showDialog, Notices& told) {
    SharedServerPause pause(told);
    // The servers open again as soon as this returns, so `showDialog` must not return before the
    // backup work is over.
    showDialog();
    (void)pause.Resume();
}

bool RESTAURACION_SELECCIONAR(const QString& dataFolder, const QString& archiveFileName,
                              Notices& told) {
    SharedServerPause pause(told);
    auto written = RestoreArchive(dataFolder, archiveFileName);
    // A failure does not return here: the servers still have to be opened again below.
    if (!written.ok()) {
        told.Error(
            QStringLiteral(u"No se pudo restaurar la información.\n") + FaultText(written.status()),
            QStringLiteral(u"Restaura la información"));
    }
    // Resume stands first so that a failed restore cannot skip it through the short circuit.
    return pause.Resume() && written.ok();
}

bool COMPACTAR(const QString& dataFolder, Notices& told) {
    static const QStringList kPatientTables = {
        QStringLiteral("Pacientes.DBF"),   QStringLiteral("Consulta1.DBF"),
        QStringLiteral("Consulta2.DBF"),   QStringLiteral("Consulta3.DBF"),
        QStringLiteral("Consulta4.DBF"),   QStringLiteral("Consulta5.DBF"),
        QStringLiteral("Consulta6.DBF"),   QStringLiteral("Consulta7.DBF"),
        QStringLiteral("Consulta8.DBF"),   QStringLiteral("Consulta9.DBF"),
        QStringLiteral("Consulta10.DBF"),  QStringLiteral("Consulta11.DBF"),
        QStringLiteral("ConsultaR1.DBF"),  QStringLiteral("ConsultaR2.DBF"),
        QStringLiteral("Recordatorio.DBF"), QStringLiteral("RecordatDet.DBF"),
        QStringLiteral("Recomienda.Dbf"),
    };
    const QString caption = QStringLiteral("Compactar");
    bool ok = true;
    // These tables belong to another program sharing the folder; a folder without them has
    // nothing to pack.
    for (const QString& name : kPatientTables) {
        const QString file = core::ResolveInFolder(dataFolder, name);
        if (!xbase::DbServer::Exists(file)) continue;
        xbase::DbServer table;
        if (!OpenExclusive(table, file, caption, told)) {
            ok = false;
            continue;
        }
        // The call stands left of `&& ok` so that it runs even after an earlier failure. If the
        // third table is in use, the fourth is still packed and the result stays false.
        ok = ReportFailure(table.Pack(), caption, told) && ok;
        // Closed even when Pack failed, and a failed close counts against the result too.
        ok = ReportFailure(table.Close(), caption, told) && ok;
    }
    // Only now is a shared server in the way: the program's own shared open of this table would
    // stand against the exclusive one below.
    SharedServerPause pause({&GDBPERSONAL}, told);
    xbase::DbServer personal;
    // The inner TableFile gives the table's file name, the outer one the path to open.
    if (OpenExclusive(personal, TableFile(pause, GDBPERSONAL, dataFolder, TableFile(ProgramTable::kPersonal)),
                      caption, told)) {
        ok = ReportFailure(personal.Pack(), caption, told) && ok;
        // Must come before Resume, which opens the same file shared and would meet this exclusive
        // hold.
        ok = ReportFailure(personal.Close(), caption, told) && ok;
    } else {
        ok = false;
    }
    return pause.Resume() && ok;
}
