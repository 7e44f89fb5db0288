/*
 * Runs a meal page: a grid over an in-memory row table, where picking a dish or changing its
 * quantity or unit recomputes the fields that depend on it. The public constructor builds the
 * controls, then POSTINIT makes the rows, binds the grid and registers the rows with the menu
 * window. Edits arrive at CELLEDIT, which supplies pick lists before an edit and writes the
 * derived fields after it. The diners count flows both ways: an edited count goes to the menu
 * window, and EXPOSE fills an empty field from there.
 */
#include "menus/menu_window/comidadet.h"

#include <QDate>
#include <QLineEdit>

#include "controls/right_sle.h"
#include "data/lookup_lists.h"
#include "data/pick_order.h"
#include "data/quantities.h"
#include "data/schema.h"
#include "menus/menu_window/bbrowserpme.h"
#include "menus/menu_window/meal_line_edit.h"
#include "menus/menu_window/menu_pages_template.h"
#include "menus/menu_window/pantmenu.h"
#include "menus/store/menu_rows.h"
#include "platform/grid/cell_edit_event.h"
#include "platform/grid/column_look.h"
#include "platform/grid/combo_editor.h"
#include "platform/rows/b_array_server.h"
#include "shell/window_layout.h"

namespace {

// Quantities per person are stored as N 8.3 ("CANTIDAD" of "MenuDetail.DBF").
constexpr double kQuantityLimit = 10000;

// A quantity per person is typed as a cook writes it ("1/2", "1 1/2"); any other text is
// refused and the cell keeps what it had.
core::Result<xbase::Value> QuantityCell(const QString& text) {
    const core::Result<double> quantity = ReadQuantityText(text, kQuantityLimit);
    if (!quantity.ok()) return quantity.status();
    return xbase::Value(*quantity);
}

// The quantity is the one column with a text reader of its own. Base unit and net grams are
// derived values that EditEnded writes.
const grid::ColumnLook kColumns[] = {
    {meal_row::kPlatillo, QStringLiteral("Platillo o Ingrediente"), 300, 1, true},
    {meal_row::kCantidad, QStringLiteral("Cantidad"), 60, 3, true, QuantityCell},
    {meal_row::kUnidad, QStringLiteral("Unidad"), 90, 1, true},
    {meal_row::kUnidadb, QStringLiteral("Unidad Base"), 90, 1, false},
    {meal_row::kPesoNeto, QStringLiteral("Peso Neto (g)"), 90, 1, false},
};

}  // namespace

const grid::Rows& COMIDADET::APLATOVACIO() {
    // Built at the first call and returned by reference from then on; each meal page starts its
    // own row table from them.
    static const grid::Rows kRows = BlankMealRows(xbase::Value(QDate::currentDate()), 0);
    return kRows;
}

COMIDADET::COMIDADET(PANTMENU* oOwner) : gui::DataWindow(oOwner, &kComidaDet), m_menu(oOwner) {
    SetCaption(QStringLiteral("Comida"));
    if (auto* edit = qobject_cast<QLineEdit*>(Control(QStringLiteral("NCOMENSALES")))) {
        // The typed count counts once the edit is finished, lowered as well as raised.
        connect(edit, &QLineEdit::editingFinished, this, [this] {
            if (m_menu) m_menu->DinersEdited(NCOMENSALES());
        });
    }
    // The page takes the size of the menu window's tabs: the dishes take the room.
    GrowGridsWithWindow(*this, {{"DBALIMENTOS", 1.0}});
}

// The delegated constructor runs first because POSTINIT looks the controls up by name.
COMIDADET::COMIDADET(PANTMENU* oOwner, int position) : COMIDADET(oOwner) {
    POSTINIT(position);
}

COMIDADET::~COMIDADET() {
    // The grid lets go of the rows before they go.
    if (BBROWSERPME* grid = ODBALIMENTOS()) grid->Use(static_cast<grid::RowSource*>(nullptr));
}

void COMIDADET::POSTINIT(int position) {
    // Hidden, the diners field still holds a value: EXPOSE fills it and NCOMENSALES reads it.
    if (QWidget* w = Control(QStringLiteral("TXTCOMENSALES"))) w->hide();
    if (QWidget* w = Control(QStringLiteral("NCOMENSALES"))) w->hide();
    m_rows = std::make_unique<grid::bArrayServer>(APLATOVACIO(), MealRowFields());
    BBROWSERPME* grid = ODBALIMENTOS();
    if (grid) {
        grid->Use(m_rows.get(), {}, false);
        grid->SetEditable(true);
        grid->SetAutoEdit(grid::bBrowser::AutoEditMode::kSensitive);
        grid::AddColumns(*grid, kColumns);
        grid->Recalculate();
    }
    // The page owns the rows and the menu window keeps a plain pointer to them, so the pointer is
    // good only as long as the page lives.
    if (m_menu) m_menu->SetMealServer(position, m_rows.get());
}

BBROWSERPME* COMIDADET::ODBALIMENTOS() const {
    return qobject_cast<BBROWSERPME*>(Control(QStringLiteral("DBALIMENTOS")));
}

// A missing field reads as 0 diners, the same as an empty count.
double COMIDADET::NCOMENSALES() const {
    auto* edit = qobject_cast<QLineEdit*>(Control(QStringLiteral("NCOMENSALES")));
    return edit ? VALORF(xbase::Value(edit->text())) : 0;
}

void COMIDADET::SetNCOMENSALES(double value) {
    QWidget* w = Control(QStringLiteral("NCOMENSALES"));
    if (auto* sle = qobject_cast<RIGHTSLE*>(w)) {
        sle->VALUE(xbase::Value(value));
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        // QLineEdit does not emit editingFinished for setText, so filling the field this way does
        // not come back as an edit through DinersEdited.
        edit->setText(QString::number(value));
    }
}

void COMIDADET::EXPOSE() {
    if (!m_menu) return;
    m_menu->ESCONDEBOTONES();
    // Only a field at 0 takes the menu's count: with 120 diners in the menu a 0 becomes 120, while
    // a field that holds 80 keeps it.
    if (m_menu->NNUMCOMENSALES != 0 && NCOMENSALES() == 0) {
        SetNCOMENSALES(m_menu->NNUMCOMENSALES);
    }
    if (BBROWSERPME* grid = ODBALIMENTOS()) grid->setFocus();
}

QVariant COMIDADET::CELLEDIT(const QVariantList& args) {
    auto* event = args.isEmpty() ? nullptr : args[0].value<grid::CellEditEvent*>();
    // Events of any other grid are ignored, as are those that come before the rows exist.
    if (!event || !m_rows || event->Control != ODBALIMENTOS()) return {};
    if (event->EditMode == grid::CellEditEvent::kBeforeEdit) BeforeEdit(*event);
    if (event->EditMode == grid::CellEditEvent::kEditEnded) EditEnded(*event);
    return {};
}

void COMIDADET::BeforeEdit(grid::CellEditEvent& event) {
    grid::bDataColumn* column = event.Control->GetOpenColumn(event.EditCell.Column);
    if (!column) return;
    const int field = column->FieldPos();
    // Only the dish and the unit are chosen from a list; the other columns keep the grid's own
    // editor.
    if (field != meal_row::kUnidad && field != meal_row::kPlatillo) return;
    QWidget* editor = event.Control->EditCreate(event.EditCell.Column, event.EditCell.Row,
                                                event.EditCell.RecNo,
                                                QStringLiteral("COMBOBOX"), 256, 2);
    // The new editor goes back to the grid through the event. Its list depends on the field:
    // ingredient names in pick order for the dish, the units otherwise.
    event.EditControl = editor;
    if (auto* combo = qobject_cast<grid::ComboEditor*>(editor)) {
        combo->FillUsing(field == meal_row::kPlatillo ? PickOrder(GNOMBRESING) : GUNIDADES);
    }
}

void COMIDADET::EditEnded(const grid::CellEditEvent& event) {
    // The menu counts as modified as soon as an edit ends, even when the checks below find nothing
    // to recompute.
    if (m_menu) m_menu->MarkModified();
    grid::bDataColumn* column = event.Control->GetOpenColumn(event.EditCell.Column);
    const int64_t recNo = event.EditCell.RecNo;
    if (!column || recNo < 1 || recNo > m_rows->LastRec()) return;
    // A working copy: the table changes only through FieldPut below. Record numbers start at 1 and
    // the vector at 0, so record 1 is element 0.
    grid::Row row = m_rows->rows()[size_t(recNo - 1)];
    const int field = column->FieldPos();
    const QString text = event.EditText();
    // The server stands on the edited row; the grid writes the edited value after us.
    if (field == meal_row::kPlatillo) {
        // A name that matches no entry leaves the derived fields as they were.
        if (!PickDish(row, text)) return;
        // A recipe's portion weighs what its lines weigh, to the milligram the menu stores;
        // the pick list keeps it to two decimals.
        const double key = VALORF(RowValue(row, meal_row::kCveIng));
        // Keys from kFirstRecipeKey up are recipes. For a plain ingredient, or a recipe whose
        // portion weight is not to be had, the weights that PickDish filled in stay.
        const std::optional<double> portion =
            key >= kFirstRecipeKey && m_menu ? m_menu->RecipePortionGrams(key) : std::nullopt;
        if (portion) {
            const double grams = *portion;
            row[size_t(meal_row::kPesoUnit - 1)] = xbase::Value(grams);
            // A portion of 250.1234 g with an edible fraction of 0.8 gives 200.09872, stored as
            // 200.099 net grams.
            row[size_t(meal_row::kPesoNeto - 1)] = xbase::Value(
                RoundDecimals(grams * VALORF(RowValue(row, meal_row::kPorComes)), 3));
        }
        for (int p = meal_row::kCveIng; p <= meal_row::kPesoNeto; ++p) {
            // The quantity is skipped because PickDish leaves it to the grid; putting back the
            // copy's value would be no result of the pick.
            if (p != meal_row::kCantidad) (void)m_rows->FieldPut(p, row[size_t(p - 1)]);
        }
        return;
    }
    if (field != meal_row::kCantidad && field != meal_row::kUnidad) return;
    // No answer means a quantity that is not above 0, and the row then keeps its net grams.
    if (const std::optional<double> net = NetGramsAfterEdit(row, field, text)) {
        (void)m_rows->FieldPut(meal_row::kPesoNeto, xbase::Value(*net));
    }
}
