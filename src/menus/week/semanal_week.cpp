// The weekly window's saving side: the save and terminate buttons, the menu picked for a day
// and the rename question.

#include <QEvent>

#include "menus/purchase_lists/purchase_list.h"
#include "menus/week/core/week_store.h"
#include "menus/week/semanal.h"
#include "platform/grid/b_browser.h"
#include "platform/grid/cell_edit_event.h"
#include "platform/grid/combo_editor.h"
#include "platform/notify/notifier.h"
#include "platform/rows/b_array_server.h"
#include "platform/xbase/db_server.h"
#include "shell/standard_shell_window.h"
#include "shell/answer_boxes.h"

bool SEMANAL::PBGUARDAR() {
    REPASA();
    if (!LMODIFICADO) return NothingToSave();
    // Blanks around a name would print and go into the export; the save refuses a blank one.
    const QString name = CSEMANAL().trimmed();
    if (!name.isEmpty()) SetCSEMANAL(name);
    (void)m_days->Commit();
    WeekStore store(*m_t.semanas, *m_t.dias);
    qint64 week = NNUMSEMANA;
    const SaveAnswer saved = store.Save(week, name, m_days->rows(), m_loaded);
    NNUMSEMANA = quint32(week);
    if (!saved) {
        // The week keeps what the user typed.
        ShowSaveAnswer(saved, QStringLiteral(u"Programación Semanal"));
        return false;
    }
    m_loaded = store.Load(week);
    // The week's store order follows its days: the next print builds its list again. The
    // orders build their list afresh at every print anyway, so a control record that cannot
    // be dropped now costs nothing and the week, saved, is not refused for it.
    (void)PurchaseList::Weeks().Forget(int(NNUMSEMANA));
    CSEMANALANT = CSEMANAL();
    ListWeeks();
    LMODIFICADO = false;
    return true;
}

QVariant SEMANAL::CELLEDIT(const QVariantList& args) {
    auto* event = args.isEmpty() ? nullptr : args[0].value<grid::CellEditEvent*>();
    if (!event || event->Control != BRSEMANAS()) return {};
    if (event->EditMode == grid::CellEditEvent::kBeforeEdit) BeforeEdit(*event);
    if (event->EditMode == grid::CellEditEvent::kEditEnded) EditEnded(*event);
    return {};
}

void SEMANAL::BeforeEdit(grid::CellEditEvent& event) {
    grid::bDataColumn* column = event.Control->GetOpenColumn(event.EditCell.Column);
    if (!column || column->FieldPos() != week_day_field::kMenu) return;
    QWidget* editor = event.Control->EditCreate(event.EditCell.Column, event.EditCell.Row,
                                                event.EditCell.RecNo,
                                                QStringLiteral("COMBOBOX"), 256, 2);
    event.EditControl = editor;
    if (auto* combo = qobject_cast<grid::ComboEditor*>(editor)) {
        combo->FillUsing(MenuNames(*m_t.master));
    }
}

void SEMANAL::EditEnded(const grid::CellEditEvent& event) {
    LMODIFICADO = true;
    grid::bDataColumn* column = event.Control->GetOpenColumn(event.EditCell.Column);
    const int64_t recNo = event.EditCell.RecNo;
    if (!column || column->FieldPos() != week_day_field::kMenu || recNo < 1 ||
        recNo > m_days->LastRec())
        return;
    // The server stands on the edited row; the grid writes the picked name after us.
    (void)m_days->FieldPut(week_day_field::kNumMenu,
                           xbase::Value(MenuNumberByName(*m_t.master, event.EditText())));
}

bool SEMANAL::eventFilter(QObject* watched, QEvent* event) {
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) &&
        watched == Control(QStringLiteral("CSEMANAL"))) {
        RenameQuestion(NNUMSEMANA != 0, CSEMANALANT);
    }
    return PAGINA2::eventFilter(watched, event);
}
