/*
 * Opens tables for shared use and keeps the program-wide servers in globals. OpenSharedTable hands
 * ownership of a ready server to its caller, or a worded fault; ABREBD stores four such servers
 * and CIERRABD closes and empties the same four. Neither touches GDBPROVEEDORES, which is opened
 * and released elsewhere.
 */
#include "data/shared_servers.h"

#include "data/fault_text.h"
#include "data/index_ops.h"
#include "data/schema.h"

std::unique_ptr<xbase::DbServer> GDBGENERAL;
std::unique_ptr<xbase::DbServer> GDBINGRED;
std::unique_ptr<xbase::DbServer> GDBPERSONAL;
std::unique_ptr<xbase::DbServer> GDBCATEGORIAS;
std::unique_ptr<xbase::DbServer> GDBPROVEEDORES;

QString GBASEINGRED = TableFile(ProgramTable::kTlIngredSA);
QString GINDICEINGRED = IndexFile(ProgramTable::kTlIngredSA);

core::Result<std::unique_ptr<xbase::DbServer>> OpenSharedTable(const QString& fileName,
                                                               const QString& tag) {
    auto server = std::make_unique<xbase::DbServer>();
    core::Status st = server->Open(fileName, xbase::DbServer::Share::kShared, false);
    // Record order unless a tag is asked for: the engine would otherwise pick the first tag.
    if (st.ok()) st = tag.isEmpty() ? UseRecordOrder(*server) : UseTag(*server, tag);
    // GoTop comes after the order is chosen, because the first record depends on it.
    if (st.ok() && !server->GoTop()) st = server->LastError();
    if (!st.ok()) {
        // Both values go into one arg call, so a "%2" inside a file name is not taken for a
        // placeholder.
        const QString text =
            QStringLiteral("No se pudo abrir la tabla \"%1\".\n%2").arg(fileName, FaultText(st));
        // The locked code is kept so callers can tell a table in use from other failures, which
        // all become kIoError.
        return core::Status::Worded(st.IsLocked() ? core::Status::Code::kLocked : core::Status::Code::kIoError, text);
    }
    return server;
}

core::Result<std::unique_ptr<xbase::DbServer>> OpenSharedTable(ProgramTable table,
                                                               const QString& tag) {
    return OpenSharedTable(TableFile(table), tag);
}

Notices ABREBD() {
    Notices told;
    auto open = [&told](std::unique_ptr<xbase::DbServer>& global, const QString& file) {
        core::Result<std::unique_ptr<xbase::DbServer>> opened = OpenSharedTable(file);
        if (opened.ok()) {
            global = std::move(opened).value();
        } else {
            // A failed open also drops any server held from before, so the global never keeps an
            // outdated one.
            global.reset();
            told.Error(FaultText(opened.status()), QStringLiteral("Talvenora SA"));
        }
    };
    open(GDBGENERAL, TableFile(ProgramTable::kTalvenoraSA));
    open(GDBINGRED, GBASEINGRED);
    open(GDBPERSONAL, TableFile(ProgramTable::kPersonal));
    open(GDBCATEGORIAS, TableFile(ProgramTable::kRecCateg));
    return told;
}

Notices CIERRABD() {
    Notices told;
    for (std::unique_ptr<xbase::DbServer>* global :
         {&GDBGENERAL, &GDBINGRED, &GDBPERSONAL, &GDBCATEGORIAS}) {
        if (!*global) continue;
        // Closing explicitly yields a status to report; the global is emptied even when the close
        // fails.
        const core::Status st = (*global)->Close();
        if (!st.ok()) told.Error(FaultText(st), QStringLiteral("Talvenora SA"));
        global->reset();
    }
    return told;
}
