/*
 * Edits the recipe categories while holding their table exclusively. Open builds the window and
 * POSTINIT swaps the program's shared server for an exclusive one; the destructor swaps them back
 * and refills the pick list. A non-null `m_server` marks that the table is held, and the handlers
 * and the destructor test it. Adding and deleting silence the grid first and finish in
 * GoToLastRow, which wakes it again.
 */
#include "recipes/pcategorias.h"

#include "data/fault_text.h"
#include <QFileInfo>
#include "data/in_use_message.h"
#include "data/lookup_lists.h"
#include "data/record_write.h"
#include "data/schema.h"
#include "data/schema_fields.h"
#include "data/shared_servers.h"
#include "platform/core/file_resolver.h"
#include "platform/grid/b_browser.h"
#include "platform/notify/notifier.h"
#include "platform/xbase/db_server.h"
#include "platform/xbase/number_text.h"
#include "recipes/pcategorias_template.h"
#include "shell/button_refusal.h"
#include "shell/change_my_dialog.h"
#include "shell/answer_boxes.h"

namespace {

const QString kCaption = QStringLiteral(u"Categorías de Recetas");

// `st` is used only when the table is not in use; otherwise the in-use message replaces the fault
// text.
void TellNotTaken(const core::Status& st, bool inUse) {
    // Named as it lies in the folder, as the other windows name a table they cannot take.
    const QString table =
        QFileInfo(core::ResolvePath(TableFile(ProgramTable::kRecCateg))).fileName();
    notify::CurrentNotifier().Error(
        inUse ? TableInUseMessage(table)
              : QStringLiteral(u"No se pudo abrir la tabla %1.\n%2").arg(table, FaultText(st)),
        kCaption);
}

}  // namespace

PCATEGORIAS* PCATEGORIAS::Open(gui::Window* oOwner) {
    auto* window = new PCATEGORIAS(oOwner);
    if (window->POSTINIT()) return window;
    // Deleting the window runs its destructor, so a failed start also restores the shared server.
    delete window;
    return nullptr;
}

PCATEGORIAS::PCATEGORIAS(gui::Window* oOwner) : gui::DataWindow(oOwner, &kPCategoriasTemplate) {
    SetCaption(kCaption);
}

PCATEGORIAS::~PCATEGORIAS() {
    const bool held = m_server != nullptr;
    if (grid::bBrowser* g = BRCATEGORIAS()) {
        // An edit still open is committed while the server it writes to is alive.
        if (held) g->EditCommit();
        // The cast selects the RowSource overload. The grid is a control that outlives this body,
        // so it must let go of the server before the server is freed.
        g->Use(static_cast<grid::RowSource*>(nullptr));
    }
    if (held) (void)m_server->Close();
    m_server.reset();
    // This comes after the exclusive server is closed, since a shared open cannot succeed beside
    // it.
    if (!GDBCATEGORIAS) GDBCATEGORIAS = OpenSharedTableOrShow(TableFile(ProgramTable::kRecCateg));
    if (held) ShowNotices(FillCategories());
}

grid::bBrowser* PCATEGORIAS::BRCATEGORIAS() const {
    return qobject_cast<grid::bBrowser*>(Control(QStringLiteral("BRCATEGORIAS")));
}

bool PCATEGORIAS::POSTINIT() {
    CHANGEMYDIALOG(this, true, false, false);
    // The program's own shared server would block the exclusive open below, so it goes first.
    if (GDBCATEGORIAS) (void)GDBCATEGORIAS->Close();
    GDBCATEGORIAS.reset();
    grid::bBrowser* g = BRCATEGORIAS();
    auto server = std::make_unique<xbase::DbServer>();
    const core::Status st =
        server->Open(TableFile(ProgramTable::kRecCateg), xbase::DbServer::Share::kExclusive, false);
    if (!st.ok() || !g) {
        TellNotTaken(st, server->NetErr());
        return false;  // the destructor opens the shared server again
    }
    // Ownership moves only after a successful open, which lets the destructor tell a held table
    // from a failed start.
    m_server = std::move(server);
    (void)m_server->SetOrder(0);
    grid::bViewStyle caption = g->CaptionView();
    caption.alignment = 3;
    g->Use(m_server.get(), {m_server->FieldPos(category_field::kCatDesc.name)}, true);
    g->SetEditable(true);
    g->SetCaptionView(caption);
    g->SetAutoEdit(grid::bBrowser::AutoEditMode::kSensitive);
    if (grid::bDataColumn* col = g->GetOpenColumn(1)) {
        col->SetCaption(QStringLiteral(u"Categoría"));
        col->SetWidth(294);
    }
    g->Recalculate();
    // Typing starts in the description column.
    if (g->model() && g->model()->rowCount() > 0) g->setCurrentIndex(g->model()->index(0, 0));
    return true;
}

void PCATEGORIAS::GoToLastRow() {
    grid::bBrowser* g = BRCATEGORIAS();
    // The rows are read again first, so the last row is the last one shown.
    g->ResetNotification();
    g->Refresh();
    g->GoBottom();
    g->Redraw();
    g->setFocus();
}

void PCATEGORIAS::NUEVO() {
    grid::bBrowser* g = BRCATEGORIAS();
    if (!m_server || !g) return;
    // A cell still being typed is written to its own record before the append moves the server.
    if (g->IsEditing()) g->EditCommit();
    g->SuspendNotification();
    xbase::DbServer& table = *m_server;
    // The number is the new record's own; the third field is two characters wide: a number
    // that does not fit shows as "**", as Str() writes it; no code reads it.
    const SaveAnswer added = AppendRecord(table, [&table] {
        // Inside the callback the server stands on the appended record: record 7 gets the number 7
        // and the text " 7".
        const double n = double(table.RecNo());
        core::Status st = table.FieldPut(category_field::kCatNum.position, xbase::Value(n));
        if (st.ok()) {
            st = table.FieldPut(category_field::kCatClave.position,
                                xbase::Value(xbase::FormatNumber(n, 2, 0)));
        }
        return st;
    });
    ShowSaveAnswer(added, kCaption);
    GoToLastRow();
}

void PCATEGORIAS::BORRAR() {
    grid::bBrowser* g = BRCATEGORIAS();
    if (!m_server || !g) return;
    g->SuspendNotification();
    if (CanAct(g->CurrentRecNo() != 0,
               NothingSelectedText(QStringLiteral(u"categoría"), true, QStringLiteral("borrar")),
               kCaption)) {
        ShowSaveAnswer(SaveAnswer::Told(g->Delete()), kCaption);
    }
    // Runs even when nothing was deleted, because it also ends the suspension begun above.
    GoToLastRow();
}

void PCATEGORIAS::CERRAR() { Destroy(); }
