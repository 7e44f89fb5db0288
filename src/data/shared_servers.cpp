#include "data/shared_servers.h"

#include "data/fault_text.h"
#include "data/index_ops.h"
#include "data/schema.h"
#include "platform/notify/notifier.h"

std::unique_ptr<xbase::DbServer> GDBGENERAL;
std::unique_ptr<xbase::DbServer> GDBINGRED;
std::unique_ptr<xbase::DbServer> GDBPERSONAL;
std::unique_ptr<xbase::DbServer> GDBCATEGORIAS;
std::unique_ptr<xbase::DbServer> GDBPROVEEDORES;

QString GBASEINGRED = TableFile(ProgramTable::kTlIngredSA);
QString GINDICEINGRED = IndexFile(ProgramTable::kTlIngredSA);

std::unique_ptr<xbase::DbServer> OpenSharedTable(const QString& fileName, const QString& tag) {
    auto server = std::make_unique<xbase::DbServer>();
    core::Status st = server->Open(fileName, xbase::DbServer::Share::kShared, false);
    // Record order unless a tag is asked for: the engine would otherwise pick the first tag.
    if (st.ok()) st = tag.isEmpty() ? UseRecordOrder(*server) : UseTag(*server, tag);
    if (st.ok() && !server->GoTop()) st = server->LastError();
    if (!st.ok()) {
        notify::CurrentNotifier().Error(
            QStringLiteral("No se pudo abrir la tabla \"%1\".\n%2").arg(fileName, FaultText(st)),
            QStringLiteral("Talvenora SA"));
        return nullptr;
    }
    return server;
}

std::unique_ptr<xbase::DbServer> OpenSharedTable(ProgramTable table, const QString& tag) {
    return OpenSharedTable(TableFile(table), tag);
}

void ABREBD() {
    GDBGENERAL = OpenSharedTable(TableFile(ProgramTable::kTalvenoraSA));
    GDBINGRED = OpenSharedTable(GBASEINGRED);
    GDBPERSONAL = OpenSharedTable(TableFile(ProgramTable::kPersonal));
    GDBCATEGORIAS = OpenSharedTable(TableFile(ProgramTable::kRecCateg));
}

void CIERRABD() {
    for (std::unique_ptr<xbase::DbServer>* global :
         {&GDBGENERAL, &GDBINGRED, &GDBPERSONAL, &GDBCATEGORIAS}) {
        if (!*global) continue;
        const core::Status st = (*global)->Close();
        if (!st.ok()) {
            notify::CurrentNotifier().Error(FaultText(st), QStringLiteral("Talvenora SA"));
        }
        global->reset();
    }
}
