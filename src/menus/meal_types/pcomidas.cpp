/*
 * Edits the meal types in a one-column grid bound straight to the table. Create opens the table
 * exclusively and builds the window only when that succeeds; NUEVO and BORRAR then work through
 * the grid. Finish ends the work: it detaches the grid, has FinishMealTypes put the records in
 * order and closes the table. CERRAR and the destructor both call it, and the released m_table
 * turns the second call into nothing.
 */
#include "menus/meal_types/pcomidas.h"

#include <utility>

#include "data/fault_text.h"
#include "data/save_answer.h"
#include "data/schema_fields.h"
#include "menus/meal_types/meal_types.h"
#include "menus/meal_types/pcomidas_template.h"
#include "platform/grid/b_browser.h"
#include "platform/notify/notifier.h"
#include "shell/button_refusal.h"
#include "shell/change_my_dialog.h"
#include "shell/standard_shell_menu.h"
#include "shell/answer_boxes.h"

PCOMIDAS::PCOMIDAS(gui::Window* oOwner, std::unique_ptr<xbase::DbServer> table)
    : gui::DataWindow(oOwner, &kPComidas), m_table(std::move(table)) {
    SetCaption(QStringLiteral(u"Descripción de Comidas"));
    SetMenu(std::make_unique<STANDARDSHELLMENU>(this));
    POSTINIT();
}

PCOMIDAS::~PCOMIDAS() {
    // The end of the program skips "&Terminar": the positions that every stored menu counts
    // on are put right here all the same.
    Finish();
}

gui::Window* PCOMIDAS::Create(gui::Window* oOwner) {
    std::unique_ptr<xbase::DbServer> table = OpenMealTypesExclusive();
    if (!table) return nullptr;
    return new PCOMIDAS(oOwner, std::move(table));
}

grid::bBrowser* PCOMIDAS::BRCOMIDAS() const {
    return qobject_cast<grid::bBrowser*>(Control(QStringLiteral("BRCOMIDAS")));
}

void PCOMIDAS::POSTINIT() {
    CHANGEMYDIALOG(this, true, false, false);
    grid::bBrowser* grid = BRCOMIDAS();
    if (!grid) return;
    QFont font = grid->font();
    font.setPixelSize(13);
    grid->setFont(font);
    grid::bViewStyle caption = grid->CaptionView();
    caption.alignment = 3;
    grid->Use(m_table.get(), {meal_field::kComida.position}, false);
    grid->SetEditable(true);
    grid->SetCaptionView(caption);
    grid->SetAutoEdit(grid::bBrowser::AutoEditMode::kSensitive);
    grid::bDataColumn* column = grid->AddColumn(1, QStringLiteral("Comida"));
    column->SetWidth(294);
    grid->Recalculate();
}

void PCOMIDAS::NUEVO() {
    grid::bBrowser* grid = BRCOMIDAS();
    if (!grid) return;
    // Notifications are turned back on before the status is looked at, so the early return after a
    // failed append cannot leave them suspended.
    grid->SuspendNotification();
    const core::Status st = grid->Append();
    grid->ResetNotification();
    if (!st.ok()) {
        ShowSaveAnswer(SaveAnswer::Told(st), Caption());
        return;
    }
    (void)m_table->Unlock();
    grid->GoBottom();
    grid->Refresh();
    grid->Redraw();
    grid->setFocus();
}

void PCOMIDAS::BORRAR() {
    grid::bBrowser* grid = BRCOMIDAS();
    if (!grid) return;
    // A current record number of 0 means that there is no row to delete.
    if (!CanAct(grid->CurrentRecNo() != 0,
                NothingSelectedText(QStringLiteral("comida"), true, QStringLiteral("borrar")),
                Caption())) {
        return;
    }
    grid->SuspendNotification();
    const core::Status st = grid->Delete();
    grid->ResetNotification();
    // The status is handed over whether or not it is ok, and the grid is refreshed either way,
    // unlike NUEVO, which returns early on a failure.
    ShowSaveAnswer(SaveAnswer::Told(st), Caption());
    grid->GoBottom();
    grid->Refresh();
    grid->Redraw();
    grid->setFocus();
}

void PCOMIDAS::Finish() {
    if (!m_table) return;
    // The open cell edit is committed while the grid still has its table; then the grid lets go,
    // before the records are packed and the server is destroyed.
    if (grid::bBrowser* grid = BRCOMIDAS()) {
        grid->EditCommit();
        grid->Use(static_cast<grid::RowSource*>(nullptr));
    }
    const core::Status st = FinishMealTypes(*m_table);
    const core::Status closed = m_table->Close();
    m_table.reset();
    // The table is closed even when finishing failed. The first fault wins: a failed close is told
    // only if FinishMealTypes succeeded.
    const core::Status& fault = st.ok() ? closed : st;
    if (!fault.ok()) notify::CurrentNotifier().Error(FaultText(fault), Caption());
}

void PCOMIDAS::CERRAR() {
    Finish();
    Destroy();
}
