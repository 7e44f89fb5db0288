/*
 * Runs the weekly programme window, which has a list of stored weeks and a form with a name and
 * seven day rows. Both grids show rows held in memory: m_list is a copy of the weeks table and
 * m_days holds the days being edited, so typing in the grid changes no table by itself. Create
 * opens the tables, the constructor builds the grids through POSTINIT, and from there NUEVO starts
 * a blank week while SELECCIONA loads the one chosen in the list. Both set the name, the week
 * number, the loaded copy and the modified flag together, and these must keep describing the same
 * week.
 */
#include "menus/week/semanal.h"

#include <algorithm>

#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>

#include "data/schema.h"
#include "data/shared_servers.h"
#include "menus/meal_types/meal_types.h"
#include "menus/week/core/week_store.h"
#include "menus/week/semanal_template.h"
#include "platform/grid/b_browser.h"
#include "platform/grid/cell_edit_event.h"
#include "platform/grid/combo_editor.h"
#include "platform/gui/owner_alignment.h"
#include "platform/notify/notifier.h"
#include "platform/rows/b_array_server.h"
#include "platform/xbase/db_server.h"
#include "shell/button_refusal.h"
#include "shell/change_my_dialog.h"
#include "shell/standard_shell_menu.h"
#include "shell/standard_shell_window.h"
#include "shell/window_layout.h"
#include "shell/answer_boxes.h"

namespace {

const QString& WeekCaption() {
    static const QString kCaption = QStringLiteral(u"Programación Semanal");
    return kCaption;
}

constexpr int kMenuColumnWidth = 398;

xbase::FieldList WeekListFields() {
    return {{QStringLiteral("SEMANA"), 'N', 5, 0}, {QStringLiteral("NOMBRE"), 'C', 60, 0}};
}

}  // namespace

// The window is made only when all six tables are open; the first that fails ends the call with
// null, and the caller must expect that.
gui::Window* SEMANAL::Create(gui::Window* oOwner) {
    WeekWindowTables t;
    t.comidas = OpenMealTypesShared();
    if (!t.comidas) return nullptr;
    t.semanas = OpenSharedTableOrShow(ProgramTable::kTlSemana, QStringLiteral("NOMBRE"));
    if (!t.semanas) return nullptr;
    t.dias = OpenSharedTableOrShow(ProgramTable::kTlSamSemana, QStringLiteral("NUMERO"));
    if (!t.dias) return nullptr;
    t.export_ = OpenSharedTableOrShow(ProgramTable::kTlSapSemana, QStringLiteral("PRINCIPAL"));
    if (!t.export_) return nullptr;
    t.master = OpenSharedTableOrShow(ProgramTable::kMenuMaster, QStringLiteral("Nombre"));
    if (!t.master) return nullptr;
    t.detail = OpenSharedTableOrShow(ProgramTable::kMenuDetail, QStringLiteral("Principal"));
    if (!t.detail) return nullptr;
    return new SEMANAL(oOwner, std::move(t));
}

SEMANAL::SEMANAL(gui::Window* oOwner, WeekWindowTables tables)
    : PAGINA2(oOwner, &kSemanal,
              {QStringLiteral("CSEMANAL"), WeekCaption(),
               QStringLiteral(u"¿Desea modificar el Nombre del Programa?"),
               QStringLiteral("Nombre del Programa"), &STANDARDSHELLWINDOW::OSEMANAL}),
      m_t(std::move(tables)) {
    SetCaption(WeekCaption());
    SetMenu(std::make_unique<STANDARDSHELLMENU>(this));
    if (auto* name = qobject_cast<QLineEdit*>(Control(QStringLiteral("CSEMANAL")))) {
        name->installEventFilter(this);
        // Qt emits textEdited for the user's typing but not for setText, so a name set by code
        // does not by itself mark the week as modified.
        connect(name, &QLineEdit::textEdited, this, [this] { LMODIFICADO = true; });
    }
    POSTINIT();
    GrowGridsWithWindow(*this, {{"BRSEMANAS", 1.0}}, {"BRTABLA"});
    // The list's own buttons stand at its right.
    for (const char* name : {"NUEVO", "SELECCIONA"}) {
        gui::AddAlign(*this, Control(QString::fromLatin1(name)), gui::kAlignX);
    }
}

SEMANAL::~SEMANAL() {
    // The grids let go of their rows before the rows go.
    if (grid::bBrowser* g = BRSEMANAS()) g->Use(static_cast<grid::RowSource*>(nullptr));
    // The cast picks the overload of Use, which a bare nullptr would leave open.
    if (grid::bBrowser* g = BRTABLA()) g->Use(static_cast<grid::RowSource*>(nullptr));
    for (auto* server : {&m_t.comidas, &m_t.semanas, &m_t.dias, &m_t.export_, &m_t.master,
                         &m_t.detail}) {
        if (*server) (void)(*server)->Close();
    }
}

// The order matters: the grids need their row sources and columns before TABLA, which comes last
// and leaves the window on the list with the day grid hidden.
void SEMANAL::POSTINIT() {
    CHANGEMYDIALOG(this, true, false, false);
    ACOMENSALES = ReadMealDiners(*m_t.comidas);
    FillControls();
    BuildDayGrid();
    BuildListGrid();
    TABLA();
}

void SEMANAL::FillControls() {
    for (const char* name : {"TXTSEMANA", "CSEMANAL", "BRTABLA", "NUEVO", "SELECCIONA",
                             "PBGUARDAR", "PVISTAPREVIA", "PIMPRIME", "PBCANCELAR", "PEXPORTA",
                             "BRSEMANAS"}) {
        // A name the window has no control for is passed over, so AMISCONTROLES holds no null from
        // here.
        if (QWidget* w = Control(QString::fromLatin1(name))) AMISCONTROLES.emplace_back(w);
    }
}

void SEMANAL::BuildDayGrid() {
    m_days = std::make_unique<grid::bArrayServer>(BlankWeekDays(), WeekDayFields());
    grid::bBrowser* grid = BRSEMANAS();
    if (!grid) return;
    grid->Use(m_days.get(), {}, false);
    grid->SetEditable(true);
    grid->SetAutoEdit(grid::bBrowser::AutoEditMode::kSensitive);
    const QString dayCaption = QStringLiteral(u"Día");
    grid::bDataColumn* day = grid->AddColumn(1, dayCaption);
    day->SetEditable(false);
    // Columns are added by field number: 1 is the day and 3 the menu's name. Field 2, the menu's
    // number, stays in the rows without being shown, so code that changes a name must keep the
    // number in step.
    grid::bDataColumn* menu = grid->AddColumn(3, QStringLiteral(u"Menú"));
    menu->SetWidth(kMenuColumnWidth);
    menu->SetEditable(true);
    // The one-digit day takes what the menu column leaves of the grid (at least room for its
    // caption), so that the week shows whole, without scrolling sideways.
    const int room = grid->width() - 2 * grid->frameWidth() - kMenuColumnWidth;
    const int caption = grid->horizontalHeader()->fontMetrics().horizontalAdvance(dayCaption);
    // In a grid 480 wide with a frame of 1, room is 480 - 2 - 398 = 80 and the day column gets 80.
    // In one 400 wide room is 0, so the caption's width plus 6 is used instead.
    day->SetWidth(std::max(room, caption + 6));
    grid->Recalculate();
    ShowDayOne();
}

void SEMANAL::BuildListGrid() {
    m_list = std::make_unique<grid::bArrayServer>(grid::Rows(), WeekListFields());
    ListWeeks();
    grid::bBrowser* grid = BRTABLA();
    if (!grid) return;
    grid->Use(m_list.get());
    grid->SetEditable(false);
    // The table's field names are no words for the cook.
    if (grid::bDataColumn* number = grid->GetOpenColumn(1)) number->SetCaption(QStringLiteral("Semana"));
    if (grid::bDataColumn* name = grid->GetOpenColumn(2)) {
        name->SetCaption(QStringLiteral("Nombre"));
        name->SetWidth(323);
    }
    grid->Recalculate();
}

// Takes a fresh copy of number and name, in name order. Weeks saved later appear only when this
// runs again.
void SEMANAL::ListWeeks() {
    grid::Rows rows;
    xbase::DbServer& weeks = *m_t.semanas;
    (void)weeks.SetOrder(QStringLiteral("NOMBRE"));
    for (bool more = weeks.GoTop(); more && !weeks.Eof(); more = weeks.Skip()) {
        rows.push_back({weeks.FieldGet(week_field::kSemana.position),
                        weeks.FieldGet(week_field::kNombre.position)});
    }
    m_list->Use(rows);
    if (grid::bBrowser* grid = BRTABLA()) grid->Refresh();
}

// The day grid's rows as they now stand, with the menu of day 1 as the current cell.
void SEMANAL::ShowDayOne() {
    grid::bBrowser* grid = BRSEMANAS();
    if (!grid) return;
    grid->Refresh();
    // Model indexes count from 0: row 0 is day 1 and column 1 is the second column added, the
    // menu.
    grid->setCurrentIndex(grid->model()->index(0, 1));
}

grid::bBrowser* SEMANAL::BRTABLA() const {
    return qobject_cast<grid::bBrowser*>(Control(QStringLiteral("BRTABLA")));
}

grid::bBrowser* SEMANAL::BRSEMANAS() const {
    return qobject_cast<grid::bBrowser*>(Control(QStringLiteral("BRSEMANAS")));
}

QString SEMANAL::CSEMANAL() const { return ControlValue(QStringLiteral("CSEMANAL")).toString(); }

void SEMANAL::SetCSEMANAL(const QString& name) {
    SetControlValue(QStringLiteral("CSEMANAL"), name);
}

// ---- Views ----

void SEMANAL::TABLA() {
    // The day grid is hidden after the base method, so it ends up hidden whatever that method did
    // with it.
    PAGINA2::TABLA();
    if (QWidget* w = Control(QStringLiteral("BRSEMANAS"))) w->hide();
}

void SEMANAL::REPASA() {
    // An edit still open in the day grid counts as typed.
    if (grid::bBrowser* grid = BRSEMANAS()) grid->EditCommit();
}

// ---- Weeks ----

void SEMANAL::NUEVO() {
    // The name and CSEMANALANT get the same single blank, so they start out equal. Number 0 marks
    // a week not yet stored, for which WeekStore::Save takes a new number and makes no comparison,
    // so an empty m_loaded will do.
    LMODIFICADO = false;
    SetCSEMANAL(QStringLiteral(" "));
    CSEMANALANT = QStringLiteral(" ");
    LYAPREGUNTO = false;
    NNUMSEMANA = 0;
    m_loaded = StoredWeek{};
    m_days->Use(BlankWeekDays());
    ShowDayOne();
    PAGINA2::NUEVO();
}

void SEMANAL::SELECCIONA() {
    grid::bBrowser* grid = BRTABLA();
    const int64_t recNo = grid ? grid->CurrentRecNo() : 0;
    quint32 n = 0;
    QString name;
    // Record numbers count from 1 and rows from 0, so record 3 is rows()[2]. Without a grid or a
    // current row recNo fails this test and n stays 0, which leads to a new week below.
    if (recNo > 0 && recNo <= m_list->LastRec()) {
        const grid::Row& row = m_list->rows()[size_t(recNo - 1)];
        n = quint32(row[0].number());
        name = row[1].string();
    }
    if (n == 0) {
        // As with "Nuevo": the list offers no week to open.
        TellWhy(NothingSelectedText(QStringLiteral("programa semanal"), false,
                                    QStringLiteral("abrir")) +
                    QStringLiteral("\nSe empieza uno nuevo."),
                Caption());
        NUEVO();
        return;
    }
    NNUMSEMANA = n;
    SetCSEMANAL(name);
    // Read back from the control, not copied from the list's row, so that a later comparison with
    // the control starts from the same text.
    CSEMANALANT = CSEMANAL();
    // The week is read from the tables now, since the list may be older. m_loaded keeps that
    // reading apart from the rows being edited, in the form WeekStore::Save compares against;
    // editing it would make an untouched week look changed by someone else.
    m_loaded = WeekStore(*m_t.semanas, *m_t.dias).Load(n);
    m_days->Use(m_loaded.days);
    ShowDayOne();
    // Cleared after the controls are filled, so that the filling can't count as the user's change.
    LMODIFICADO = false;
    // FORMA runs while the window is hidden, so the change of view isn't seen step by step.
    Hide();
    FORMA();
    Show();
}
