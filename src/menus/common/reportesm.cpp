/*
 * Shows the diners in an editable grid and writes them to the table when the user continues. The
 * constructor copies the table's diners into grid rows, CELLEDIT stores typed numbers in those
 * rows, and Diners lays them back over the first copy by position. Nothing reaches the table
 * before PCONTINUAR passes that result to WriteMealDiners. AskMealDiners runs the whole dialog and
 * reads its flags once it has ended.
 */
#include "menus/common/reportesm.h"

#include <QFont>

#include "data/fault_text.h"
#include "data/in_use_message.h"
#include "data/schema.h"
#include "menus/common/core/meal_diners.h"
#include "menus/common/reportesm_template.h"
#include "platform/grid/b_browser.h"
#include "platform/grid/b_data_column.h"
#include "platform/grid/cell_edit_event.h"
#include "platform/gui/class_registry.h"
#include "platform/notify/notifier.h"
#include "platform/rows/b_array_server.h"
#include "platform/xbase/db_server.h"
#include "shell/answer_boxes.h"

namespace {

// Fields of the grid's rows.
constexpr int kComida = 1;
constexpr int kComensales = 2;
constexpr int kNumero = 3;

}  // namespace

REPORTESM::REPORTESM(gui::Window* oOwner, xbase::DbServer& comidas)
    : ReportGridDialog(oOwner, &kReportesMTemplate, true), m_comidas(comidas) {
    m_meals = ReadMealDiners(comidas);
    grid::Rows rows;
    for (const MealDiners& m : m_meals) {
        rows.push_back({xbase::Value(m.name), xbase::Value(m.diners), xbase::Value(m.number)});
    }
    grid::bBrowser* g = BREPORTES();
    if (g) {
        QFont font = g->font();
        font.setPointSize(11);
        g->setFont(font);
    }
    POSTINIT(std::move(rows),
             {{QStringLiteral("Comida"), 'C', 15, 0},
              {QStringLiteral("Comensales"), 'N', 6, 0},
              {QStringLiteral("Numero"), 'N', 2, 0}},
             {kComida, kComensales}, true);
    if (!g) return;
    g->SetAutoEdit(grid::bBrowser::AutoEditMode::kSensitive);
    const int widths[] = {116, 118};
    // Columns count from 1 and the widths from 0. Only column 2, the diners, accepts typing.
    for (int column = 1; column <= 2; ++column) {
        if (grid::bDataColumn* c = g->GetOpenColumn(column)) {
            c->SetEditable(column == 2);
            c->SetWidth(widths[column - 1]);
        }
    }
    g->Recalculate();
}

QVariant REPORTESM::CELLEDIT(const QVariantList& args) {
    auto* event = args.isEmpty() ? nullptr : args[0].value<grid::CellEditEvent*>();
    if (!event || event->EditMode != grid::CellEditEvent::kEditEnded) return {};
    // Set before the column is checked and without comparing values, so retyping the same number
    // also counts as an edit.
    m_edited = true;
    grid::bDataColumn* column = event->Control->GetOpenColumn(event->EditCell.Column);
    if (!column || column->FieldPos() != kComensales) return {};
    // The grid would read the text as its own number; the diners rule (whole, rounded, never
    // negative) is written here instead.
    OBREPORTES()->GoTo(event->EditCell.RecNo);
    (void)OBREPORTES()->FieldPut(kComensales, xbase::Value(DinersFromText(event->EditText())));
    // Keeps the grid from storing its own reading over the value just put: a typed 2.5 stays in
    // the row as 3.
    event->Refused = true;
    return {};
}

std::vector<MealDiners> REPORTESM::Diners() const {
    // Starting from the first copy keeps each name and number as read from the table; only the
    // diners come from the grid.
    std::vector<MealDiners> meals = m_meals;
    const grid::Rows& rows = OBREPORTES()->rows();
    for (size_t i = 0; i < meals.size() && i < rows.size(); ++i) {
        // Field positions count from 1 and the cells of a row from 0, so position 2 is cell 1.
        meals[i].diners = int(rows[i][kComensales - 1].number());
    }
    return meals;
}

void REPORTESM::PCONTINUAR() {
    // Has to come before Diners is called: committing the open cell is what brings its text into
    // the rows, and without it the last number typed would be missing from the write.
    EndOpenEdit();
    const SaveAnswer answer = WriteMealDiners(m_comidas, Diners());
    if (!answer.saved()) {
        ShowSaveAnswer(answer, QStringLiteral("Reportes de Menús"));
        // m_accepted stays false, so AskMealDiners gives nullopt and the caller sees the same
        // answer as after a cancel.
        EndDialog(0);
        return;
    }
    m_accepted = true;
    EndDialog(1);
}

void REPORTESM::PCANCELAR() {
    // An edit still open counts as an edit of the diners (the owner stays changed), though
    // nothing is written.
    EndOpenEdit();
    EndDialog(0);
}

void REPORTESM::EndOpenEdit() {
    if (grid::bBrowser* g = BREPORTES(); g && g->IsEditing()) g->EditCommit();
}

std::optional<std::vector<MealDiners>> AskMealDiners(gui::Window* owner,
                                                     xbase::DbServer& comidas, bool* edited) {
    REPORTESM dialog(owner, comidas);
    // The dialog is modal: the flags read below are final only because Show returns after it has
    // ended.
    dialog.Show();
    // Filled in before the test for acceptance, so the caller learns of edits after a cancel too.
    if (edited) *edited = dialog.Edited();
    if (!dialog.Accepted()) return std::nullopt;
    return dialog.Diners();
}

void RegisterDinersDialogClass() {
    gui::DeclareClass<REPORTESM>(QStringLiteral("REPORTESM"), QStringLiteral("DATADIALOG"))
        .Method(QStringLiteral("CELLEDIT"), &REPORTESM::CELLEDIT)
        .Method(QStringLiteral("PCONTINUAR"), &REPORTESM::PCONTINUAR)
        .Method(QStringLiteral("PCANCELAR"), &REPORTESM::PCANCELAR);
}
