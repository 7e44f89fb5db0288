/*
 * Runs the program's frame window from opening the shared tables to closing them. Openers create
 * catalogue windows through the class registry and remember them in QPointer slots, while the
 * maintenance commands pass to free functions and show the notices these give back. The end comes
 * through closeEvent or the destructor; both lead to EndRun, where the child windows must go
 * before the tables.
 */
#include "shell/standard_shell_window.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPrinter>
#include <QUrl>

#include "data/lookup_lists.h"
#include "data/maintenance.h"
#include "data/shared_servers.h"
#include "platform/gui/mdi_client.h"
#include "platform/notify/prompter.h"
#include "platform/xbase/db_server.h"
#include "shell/aa_icono.h"
#include "shell/empty_shell_menu.h"
#include "shell/folder_settings.h"
#include "shell/mensaje.h"
#include "shell/prestaura.h"
#include "shell/rpreport2.h"
#include "shell/window_centring.h"
#include "shell/answer_boxes.h"

STANDARDSHELLWINDOW::STANDARDSHELLWINDOW(gui::Window* oOwner) : gui::ShellWindow(oOwner) {
    // Set ahead of ABREBD, so records marked as deleted are already hidden when the shared tables
    // open.
    xbase::DbServer::SetDeleted(true);
    setAcceptDrops(true);
    EnableStatusBar(true);
    SetMenu(std::make_unique<EMPTYSHELLMENU>(this));
    // Every child window the frame receives joins the child-window list.
    connect(this, &gui::ShellWindow::childAdded, this, [this](QWidget* child) {
        if (!ACHILDWINDOWS.contains(child)) ACHILDWINDOWS.append(child);
    });
    setWindowIcon(AA_ICONO());
    SetCaption(QStringLiteral("Talvenora SA"));
    SetSize(QSize(990, 720));
    SHELLWITHCENTREDBITMAP();
    ABREBD();
    ShowNotices(FILLINGREDS());
    m_printer = std::make_unique<QPrinter>();
}

// clientArea() and the members still exist in this body; after an accepted close the call does
// nothing more.
STANDARDSHELLWINDOW::~STANDARDSHELLWINDOW() { EndRun(); }

void STANDARDSHELLWINDOW::EndRun() {
    if (m_ended) return;
    // Set before the work starts, so a call that comes back here while the children are deleted
    // returns at once.
    m_ended = true;
    // The child windows go first, so their own tables are closed before the shared ones.
    const QList<QMdiSubWindow*> frames = clientArea()->subWindowList();
    // Deleted at once, not with deleteLater, so the children's destructors have finished when
    // CIERRABD runs. The loop walks a copy of the list, which the deletions do not change.
    for (QMdiSubWindow* frame : frames) delete frame;
    CIERRABD();
}

void STANDARDSHELLWINDOW::closeEvent(QCloseEvent* event) {
    // The base class decides first; if it refuses the close, the tables stay open.
    gui::ShellWindow::closeEvent(event);
    if (event->isAccepted()) EndRun();
}

// ---- Openers ----

void STANDARDSHELLWINDOW::Open(QPointer<QWidget>& slot, const QString& className) {
    // The slot is null before its first use and again once its widget is destroyed. A second
    // SEMANAL while the window exists thus skips the creation and shows the same window.
    if (!slot) {
        gui::Window* created = gui::ClassRegistry::Instance().Create(className, this);
        if (!created) return;
        slot = created->widget();
    }
    if (gui::Window* w = gui::Window::Of(slot.data())) w->Show();
}

void STANDARDSHELLWINDOW::INGREDIENTES() {
    Open(OINGREDIENTES, QStringLiteral("INGREDIENTES"));
}
void STANDARDSHELLWINDOW::PRECETAS() { Open(ORECETAS, QStringLiteral("PRECETAS")); }
void STANDARDSHELLWINDOW::PANTMENU() { Open(OMENUS, QStringLiteral("PANTMENU")); }
void STANDARDSHELLWINDOW::PPROVEEDORES() {
    Open(OPROVEEDORES, QStringLiteral("PPROVEEDORES"));
}
void STANDARDSHELLWINDOW::PRECIOS() { Open(OPRECIOS, QStringLiteral("PRECIOS")); }
void STANDARDSHELLWINDOW::SEMANAL() { Open(OSEMANAL, QStringLiteral("SEMANAL")); }

void STANDARDSHELLWINDOW::MODIFICAINGRED() {
    // Does not go through Open, as Create needs an extra argument here. The slot differs from that
    // of INGREDIENTES, so both windows can be open together.
    if (!OPINGREDIENTES) {
        // The ingredient window on the personal catalogue: its INIT's editable flag.
        gui::Window* created =
            gui::ClassRegistry::Instance().Create(QStringLiteral("INGREDIENTES"), this, {true});
        if (!created) return;
        OPINGREDIENTES = created->widget();
        created->SetCaption(QStringLiteral(u"Catálogo Personal de Ingredientes"));
    }
    if (gui::Window* w = gui::Window::Of(OPINGREDIENTES.data())) w->Show();
}

// ---- Window commands ----

void STANDARDSHELLWINDOW::FILEEXIT() {
    // The command may come from a child's menu, which the close deletes: it closes once the
    // click has returned.
    QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
}

void STANDARDSHELLWINDOW::FILEPRINTERSETUP() {
    notify::FileRequest request;
    request.kind = notify::FileRequest::Kind::kPrinterSetup;
    const QString chosen = notify::CurrentPrompter().Ask(request);
    // An empty answer keeps the current printer.
    if (!chosen.isEmpty() && m_printer) m_printer->setPrinterName(chosen);
}

void STANDARDSHELLWINDOW::MENU_FILEPRINTERSETUP() { FILEPRINTERSETUP(); }

void STANDARDSHELLWINDOW::WINDOWCASCADE() { Cascade(); }
void STANDARDSHELLWINDOW::WINDOWTILE() { Tile(); }
void STANDARDSHELLWINDOW::WINDOWICON() { ArrangeIcons(); }

// ---- Dropped files ----

void STANDARDSHELLWINDOW::DROP(const QStringList& files) {
    for (const QString& file : files) {
        // The browse window of dropped tables adds DOOPENFILE to this class; without it a
        // drop does nothing.
        if (QFileInfo(file).isFile()) Send(QStringLiteral("DOOPENFILE"), {file, false});
    }
}

void STANDARDSHELLWINDOW::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void STANDARDSHELLWINDOW::dropEvent(QDropEvent* event) {
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) files << url.toLocalFile();
    }
    event->acceptProposedAction();
    DROP(files);
}

// ---- Shared tables and maintenance ----

void STANDARDSHELLWINDOW::ABREBD() { ShowNotices(::ABREBD()); }
// The leading `::` picks the free function; inside the class the bare name means this method.
void STANDARDSHELLWINDOW::CIERRABD() { ShowNotices(::CIERRABD()); }

void STANDARDSHELLWINDOW::RESPALDO() {
    Notices told;
    ::RESPALDO(
        [this] {
            MENSAJE dialog(this);
            WINCENTRE2(&dialog);
            dialog.Show();
        },
        told);
    ShowNotices(told);
}

// On the heap because it must outlive this call; no slot keeps it, so each call makes another
// dialog.
void STANDARDSHELLWINDOW::RESTAURACION() { (new PRESTAURA(this))->Show(); }

void STANDARDSHELLWINDOW::REGENERAINDICES() {
    // The function's result is dropped, so `told` is what carries the outcome to the user.
    Notices told;
    (void)::REGENERAINDICES(DataFolder(), told);
    ShowNotices(told);
}

void STANDARDSHELLWINDOW::COMPACTAR() {
    Notices told;
    (void)::COMPACTAR(DataFolder(), told);
    ShowNotices(told);
}

void STANDARDSHELLWINDOW::REPORTES() {
    // No slot here either: each call asks for a new window, and a null result ends the command
    // quietly.
    if (gui::Window* w = gui::ClassRegistry::Instance().Create(QStringLiteral("SELREPORTE1"), this)) {
        w->Show();
    }
}
