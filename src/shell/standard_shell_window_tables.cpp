#include <functional>

#include "data/fault_text.h"
#include "data/shared_servers.h"
#include "data/table_builders.h"
#include "platform/notify/notifier.h"
#include "shell/standard_shell_window.h"

namespace {

// Opens the shared tables again when it ends, also when a builder gave up part-way: the
// windows that read them must find them open.
class ReopenSharedTables {
public:
    explicit ReopenSharedTables(STANDARDSHELLWINDOW& shell, bool reopen)
        : m_shell(shell), m_reopen(reopen) {}
    ~ReopenSharedTables() {
        if (m_reopen) m_shell.ABREBD();
    }
    ReopenSharedTables(const ReopenSharedTables&) = delete;
    ReopenSharedTables& operator=(const ReopenSharedTables&) = delete;

private:
    STANDARDSHELLWINDOW& m_shell;
    bool m_reopen;
};

void TellBuildFailure(const core::Status& st) {
    notify::CurrentNotifier().Error(FaultText(st), QStringLiteral("Talvenora SA"));
}

}  // namespace

void STANDARDSHELLWINDOW::CREA_BASES() {
    const bool open = GDBPERSONAL != nullptr;
    if (open) CIERRABD();
    const ReopenSharedTables reopen(*this, open);
    const std::function<core::Status()> builders[] = {
        CREATE_MENUMASTER, CREATE_MENUDETAIL, CREATE_PERSONAL, CREATE_TLRECETASMAST,
        CREATE_TLRECETASING,
        // With its record: a general-data table without one leaves no counter to take
        // numbers from.
        [] { return CREATE_TALVENORASA(true); },
        CREATE_TLRECETASPROC,
    };
    for (const auto& build : builders) {
        // The first table that cannot be made is told, naming it, and the rest are left.
        if (const core::Status st = build(); !st.ok()) {
            TellBuildFailure(st);
            return;
        }
    }
}

void STANDARDSHELLWINDOW::CREA() {
    if (const core::Status st = CREATE_COMIDAS(); !st.ok()) TellBuildFailure(st);
}
