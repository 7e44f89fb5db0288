/*
 * Opens a DBF table in a browse window, from a given path or from one the user picks. DOOPENFILE
 * checks the name, then the file, then opens the server, and the first failure shows its reason
 * through Refuse and ends without a window. FILEOPEN only asks for the path and passes it on.
 * RegisterBrowseWindow makes both callable by name on the main window's class.
 */
#include "shell/doopenfile.h"

#include <QFileInfo>

#include "platform/grid/grid_registration.h"
#include "platform/gui/class_registry.h"
#include "platform/notify/notifier.h"
#include "platform/notify/prompter.h"
#include "platform/xbase/db_server.h"
#include "shell/standard_shell_window.h"
#include "shell/stddatawindow.h"

namespace {

void Refuse(const QString& cFile, const QString& reason) {
    notify::CurrentNotifier().Show(QStringLiteral("Cannot open ") + cFile + QStringLiteral(" - ") + reason,
                                   QStringLiteral("File Open Error"), notify::Icon::kNone,
                                   notify::Buttons::kOk);
}

}  // namespace

STDDATAWINDOW* DOOPENFILE(gui::Window* oShell, const QString& cFile, bool lReadOnly) {
    // The last four characters are compared in upper case: "stock.dbf" gives ".DBF" and passes,
    // while "stock.dbt" is refused. This looks at the name alone, before the disk is touched.
    if (cFile.size() <= 3 || cFile.right(4).toUpper() != QLatin1String(".DBF")) {
        Refuse(cFile, QStringLiteral("Not a DBF file"));
        return nullptr;
    }
    const QFileInfo info(cFile);
    // Existence is tested before the file's kind, since isFile is false for a missing file as well
    // and would give the wrong reason.
    if (!info.exists()) {
        Refuse(cFile, QStringLiteral("No such file"));
        return nullptr;
    }
    // Devices, pipes and folders named like tables are not read.
    if (!info.isFile()) {
        Refuse(cFile, QStringLiteral("Not a regular file"));
        return nullptr;
    }
    auto server = std::make_unique<xbase::DbServer>();
    if (core::Status s = server->Open(cFile, xbase::DbServer::Share::kShared, lReadOnly); !s.ok()) {
        // The browse window speaks English, as the platform's own window it stands for did.
        Refuse(cFile, s.message());
        return nullptr;
    }
    // The window is made only once the table is open, and it takes over the server, so a refused
    // file leaves no half-built window behind.
    auto* window = new STDDATAWINDOW(oShell, cFile, std::move(server));
    window->VIEWFORM();
    window->Show();
    return window;
}

void FILEOPEN(gui::Window* oShell) {
    notify::FileRequest request;
    request.kind = notify::FileRequest::Kind::kOpen;
    request.filters = {QStringLiteral("*.dbf")};
    const QString chosen = notify::CurrentPrompter().Ask(request);
    // An empty answer means that no file was chosen, and the command ends without a message.
    if (!chosen.isEmpty()) DOOPENFILE(oShell, chosen, false);
}

void RegisterBrowseWindow() {
    grid::RegisterControlKinds();
    gui::DeclareClass<STDDATAWINDOW>(QStringLiteral("STDDATAWINDOW"), QStringLiteral("DATAWINDOW"))
        .Method(QStringLiteral("VIEWFORM"), &STDDATAWINDOW::VIEWFORM)
        .Method(QStringLiteral("VIEWTABLE"), &STDDATAWINDOW::VIEWTABLE)
        .Method(QStringLiteral("FILECLOSE"), &STDDATAWINDOW::FILECLOSE)
        .Method(QStringLiteral("FILEPRINT"), &STDDATAWINDOW::FILEPRINT);
    gui::DeclareClass<STANDARDSHELLWINDOW>(QStringLiteral("STANDARDSHELLWINDOW"),
                                           QStringLiteral("SHELLWINDOW"))
        .Method(QStringLiteral("DOOPENFILE"), [](STANDARDSHELLWINDOW& w, const QVariantList& args) {
            // Missing arguments are allowed: without the second one toBool gives false and the
            // table opens for writing; without the first the name is empty and is refused as not a
            // DBF file. The caller gets true or false, not the window.
            return QVariant(DOOPENFILE(&w, args.value(0).toString(), args.value(1).toBool()) != nullptr);
        })
        .Method(QStringLiteral("FILEOPEN"), [](STANDARDSHELLWINDOW& w, const QVariantList&) {
            FILEOPEN(&w);
            return QVariant();
        });
}
