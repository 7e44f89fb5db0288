/*
 * Closes a set of shared servers and later opens the same objects again from the file name and
 * alias noted beforehand. The constructor does the closing and Resume the opening; the destructor
 * calls Resume if nobody has, so a command that returns early still gets its servers reopened.
 */
#include "data/maintenance_servers.h"

#include "data/fault_text.h"
#include "data/index_ops.h"
#include "data/shared_servers.h"

SharedServerPause::SharedServerPause(Notices& told)
    : SharedServerPause({&GDBGENERAL, &GDBINGRED, &GDBPERSONAL, &GDBCATEGORIAS}, told) {}

SharedServerPause::SharedServerPause(
    std::initializer_list<std::unique_ptr<xbase::DbServer>*> globals, Notices& told)
    : m_told(told) {
    for (std::unique_ptr<xbase::DbServer>* global : globals) Pause(global);
}

SharedServerPause::~SharedServerPause() {
    if (!m_resumed) (void)Resume();
}

void SharedServerPause::Pause(std::unique_ptr<xbase::DbServer>* global) {
    xbase::DbServer* server = global->get();
    // A server that was not open is not recorded, so Resume will not open it either.
    if (server == nullptr || !server->Used()) return;
    Paused paused{server, server->FileName(), server->Alias()};
    const core::Status st = server->Close();
    if (!st.ok()) m_told.Error(FaultText(st), QStringLiteral("Talvenora SA"));
    // Recorded even when the close failed, so Resume still tries to open it.
    m_paused.push_back(std::move(paused));
}

bool SharedServerPause::Resume() {
    // Set before the work, so the destructor does not open everything a second time.
    m_resumed = true;
    bool all = true;
    for (const Paused& paused : m_paused) {
        core::Status st =
            paused.server->Open(paused.file, xbase::DbServer::Share::kShared, false, paused.alias);
        if (st.ok()) st = UseRecordOrder(*paused.server);
        if (st.ok() && !paused.server->GoTop()) st = paused.server->LastError();
        if (!st.ok()) {
            all = false;
            m_told.Error(
                QStringLiteral("No se pudo abrir la tabla \"%1\".\n%2").arg(paused.file, FaultText(st)),
                QStringLiteral("Talvenora SA"));
        }
    }
    return all;
}

QString SharedServerPause::FileOf(const xbase::DbServer* server) const {
    for (const Paused& paused : m_paused) {
        // Compares addresses, so null finds nothing.
        if (paused.server == server) return paused.file;
    }
    return {};
}
