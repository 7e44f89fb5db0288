/*
 * Lets the user edit product prices in a grid over rows held in memory and writes the modified
 * ones back on request. PREINIT builds the rows in APRECIOS and maps each key to its row, then
 * POSTINIT moves them into m_rows, which the grid shows from then on. For a cell edit, BeforeEdit
 * may supply a drop-down list, and AfterEdit runs the whole row through ApplyPriceEdit and stores
 * what the rules changed. GUARDAR passes rows, key map and tables to SaveModifiedPriceRows, which
 * needs all three of the window's own tables open.
 */
#include "purchasing/precios.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "data/amount_rules.h"
#include "data/fault_text.h"
#include "data/lookup_lists.h"
#include "data/schema.h"
#include "data/shared_servers.h"
#include "platform/grid/b_browser.h"
#include "platform/grid/cell_edit_event.h"
#include "platform/grid/cell_text.h"
#include "platform/grid/column_look.h"
#include "platform/grid/combo_editor.h"
#include "platform/grid/search_as_you_type.h"
#include "platform/gui/window_events.h"
#include "platform/notify/notifier.h"
#include "platform/rows/b_array_server.h"
#include "platform/xbase/db_server.h"
#include "purchasing/core/price_edit.h"
#include "purchasing/core/price_window_save.h"
#include "purchasing/purchasing_templates.h"
#include "shell/amount_cells.h"
#include "shell/change_my_dialog.h"
#include "shell/standard_shell_menu.h"
#include "shell/standard_shell_window.h"
#include "shell/unsaved_edits.h"
#include "shell/window_layout.h"
#include "shell/answer_boxes.h"

namespace pf = price_field;

namespace {

const QString kCaption = QStringLiteral("Precios");

// This range test holds only while the chosen supplier's field and the slots' supplier fields sit
// at adjacent positions. The unit fields are not assumed to be adjacent, so IsUnitField tests them
// one by one.
bool IsSupplierField(int pos) { return pos >= pf::kCProv0000 && pos <= pf::CProv(kPriceSlots); }

bool IsUnitField(int pos) {
    if (pos == pf::kUnidadB || pos == pf::kUnidadCmp) return true;
    for (int k = 1; k <= kPriceSlots; ++k) {
        if (pos == pf::UnidadC(k)) return true;
    }
    return false;
}

// The grid's 27 columns, each with the alignment its field's type gives.
std::vector<grid::ColumnLook> Columns() {
    std::vector<grid::ColumnLook> c{
        {pf::kAlimento, QStringLiteral("Producto"), 270, 0, false},
        {pf::kUnidadB, QStringLiteral("Unidad\r\nBase"), 70, 0, false},
        {pf::kContenido, QStringLiteral("Contenido"), 60, 0, true},
        {pf::kCProv0000, QStringLiteral("Proveedor\r\nElegido"), 70, 0, true},
        {pf::kCantidadC, QStringLiteral("Cantidad"), 60, 0, false},
        {pf::kUnidadCmp, QStringLiteral("Unidad"), 70, 0, false},
        {pf::kPrecio, QStringLiteral("Precio"), 65, 0, false},
    };
    // Four columns for each slot: with five slots, 7 + 5 × 4 = 27. The seven above are the ones
    // POSTINIT freezes, so adding a column there means changing that count too.
    for (int k = 1; k <= kPriceSlots; ++k) {
        c.push_back({pf::CProv(k), QStringLiteral("Proveedor\r\n%1").arg(k), 70, 0, true});
        c.push_back({pf::Cantida(k), QStringLiteral("Cantidad"), 60, 0, true});
        c.push_back({pf::UnidadC(k), QStringLiteral("Unidad"), 85, 0, true});
        c.push_back({pf::PrecioSlot(k), QStringLiteral("Precio"), 65, 0, true});
    }
    return c;
}

}  // namespace

// m_grid has to be set before POSTINIT, which fills the rows in either case but stops before the
// grid's setup when there is no grid.
PRECIOS::PRECIOS(gui::Window* oOwner) : gui::DataWindow(oOwner, &kPrecios) {
    PREINIT();
    SetCaption(kCaption);
    SetMenu(std::make_unique<STANDARDSHELLMENU>());
    m_grid = qobject_cast<grid::bBrowser*>(Control(QStringLiteral("BRINGREDIENTES")));
    if (auto* label = qobject_cast<QLabel*>(Control(QStringLiteral("FIXEDTEXT1")))) {
        label->setBuddy(Control(QStringLiteral("BUSCAR")));
    }
    POSTINIT();
    GrowGridsWithWindow(*this, {{"BRINGREDIENTES", 1.0}});
}

PRECIOS::~PRECIOS() {
    delete m_grid;  // it reads the rows until it goes
    m_grid = nullptr;
}

void PRECIOS::PREINIT() {
    APRECIOS.clear();
    DBPRECIOS = OpenSharedTableOrShow(ProgramTable::kPrecios, QStringLiteral("PRODUCTO"));
    // These two tables are opened in the orders that CostPropagation requires of its recipe lines
    // and recipes.
    DBRECDETAIL = OpenSharedTableOrShow(ProgramTable::kTlRecetasIng, QStringLiteral("Ingredientes"));
    DBRECETAS = OpenSharedTableOrShow(ProgramTable::kTlRecetasMast, QStringLiteral("Numero"));
    if (DBPRECIOS) {
        const core::Status st = BuildPriceRows(GINGREDIENTES, GPROVEEDORES, *DBPRECIOS, APRECIOS);
        if (!st.ok()) {
            // After the message the window goes on with whatever rows APRECIOS holds.
            notify::CurrentNotifier().Error(
                QStringLiteral(u"No se pudieron leer los precios.\n%1").arg(FaultText(st)),
                kCaption);
        }
    } else {
        xbase::DbServer closed;  // the rows without their slots
        (void)BuildPriceRows(GINGREDIENTES, GPROVEEDORES, closed, APRECIOS);
    }
    // Record numbers and field positions count from 1, vector indexes from 0: APRECIOS[0] is
    // record 1, and its key is at kClave - 1. The map has to be filled here, before POSTINIT moves
    // the rows away. If a key came twice, the later row would replace the earlier one in the map.
    for (size_t i = 0; i < APRECIOS.size(); ++i) {
        m_rowOfKey.insert(qint64(APRECIOS[i][pf::kClave - 1].number()), int64_t(i + 1));
    }
    // Corrects the rows in place and returns the products it touched. Nothing is written to the
    // tables yet, so the user is told that a save is still needed.
    const QStringList mended = MendPricesPer100(APRECIOS);
    if (!mended.isEmpty()) {
        Notices told;
        told.Info(
            QStringLiteral(u"El precio por 100 g de estos productos estaba guardado igual a su "
                           u"precio, porque su unidad de compra no se podía pesar cuando se "
                           u"escribió; con su contenido ya se puede, y se calculó de nuevo:\n%1\n"
                           u"Se guardan, y se recalculan los costos de sus recetas y menús, con "
                           u"\"Guardar\" o \"Terminar\".")
                .arg(mended.join(QStringLiteral(", "))),
            kCaption);
        ShowNotices(told);
    }
}

void PRECIOS::POSTINIT() {
    CHANGEMYDIALOG(this, true, false, false);
    m_rows = std::make_unique<grid::bArrayServer>(std::move(APRECIOS), PriceFields());
    // A moved-from container has no guaranteed content; clearing it leaves APRECIOS definitely
    // empty.
    APRECIOS.clear();
    // The rows in the order a cook reads names, so the search finds a name however its
    // accents and capitals were typed.
    m_rows->SetOrder(QStringLiteral("Alimento"), grid::bArrayServer::TextOrder::kReading);
    m_rows->GoTop();
    if (!m_grid) return;
    const std::vector<grid::ColumnLook> columns = Columns();
    m_grid->Use(m_rows.get(), grid::FieldsOf(columns));
    m_grid->SetEditable(true);
    grid::bViewStyle caption = m_grid->CaptionView();
    caption.alignment = 3;
    m_grid->SetCaptionView(caption);
    m_grid->SetCaptionHeight(37);
    m_grid->SetAutoEdit(grid::bBrowser::AutoEditMode::kSensitive);
    grid::ShapeColumns(*m_grid, columns);
    // Runs after Use() and ShapeColumns because it walks the columns that the grid has open.
    SetCellRules();
    m_grid->SetFreeze(7);
    m_grid->Recalculate();
}

// Rules are chosen by each column's field position, not by its place in the grid, so reordering
// the columns keeps them right. The loop ends at the first column number the grid does not have.
void PRECIOS::SetCellRules() {
    for (int c = 1; grid::bDataColumn* col = m_grid->GetOpenColumn(c); ++c) {
        const int pos = col->FieldPos();
        const xbase::FieldSpec& spec = col->FieldSpec();
        // These three repeat the chosen supplier's slot, so a value typed here would have no slot
        // of its own; the note sends the user to the slot's columns.
        if (pos == pf::kCantidadC || pos == pf::kUnidadCmp || pos == pf::kPrecio) {
            col->SetReadOnlyNote(QStringLiteral(
                u"La cantidad, la unidad y el precio del proveedor elegido se toman de su "
                u"columna: escríbalos en la del proveedor (Proveedor 1 a 5) y elíjalo en "
                u"\"Proveedor Elegido\"."));
        } else if (pos == pf::kContenido) {
            col->SetTextReader(AmountCell(spec, QStringLiteral("Contenido")));
        } else if (IsSupplierField(pos)) {
            // The list the cell offered is the one its text is checked against.
            col->SetTextReader([spec, pos](const QString& text) -> core::Result<xbase::Value> {
                // An empty message means the supplier is accepted, and only then is the text
                // converted to the field's type. The reader runs long after this loop, so it holds
                // its own copies of `spec` and `pos`.
                const QString fault = UnknownSupplierMessage(pos, text, GPROVEEDORES);
                if (!fault.isEmpty())
                    return core::Status::Worded(core::Status::Code::kInvalidArgument, fault);
                return grid::ValueFromText(spec, text);
            });
        } else if (IsUnitField(pos)) {
            col->SetTextReader(UnitCell(spec));
        } else {
            // Only the slots' quantity and price columns match here. The product name matches
            // neither and gets no reader.
            for (int k = 1; k <= kPriceSlots; ++k) {
                if (pos == pf::Cantida(k)) col->SetTextReader(AmountCell(spec, QStringLiteral("Cantidad")));
                if (pos == pf::PrecioSlot(k)) col->SetTextReader(AmountCell(spec, QStringLiteral("Precio")));
            }
        }
    }
}

QString PRECIOS::BUSCAR() const { return ControlValue(QStringLiteral("BUSCAR")).toString(); }
void PRECIOS::SetBUSCAR(const QString& text) { SetControlValue(QStringLiteral("BUSCAR"), text); }

QVariant PRECIOS::EDITCHANGE(const QVariantList& args) {
    // The seek works on the name order that POSTINIT set on m_rows.
    grid::SearchAsYouType(args, u"BUSCAR", m_grid, grid::SoftSeek(m_rows.get()));
    return {};
}

// The same handler is called at both ends of an edit: before it, to choose the editor, and after
// it, to apply the entry. Other modes are ignored.
QVariant PRECIOS::CELLEDIT(const QVariantList& args) {
    auto* event = args.isEmpty() ? nullptr : args.at(0).value<grid::CellEditEvent*>();
    if (!event || !m_grid || !m_rows) return {};
    if (event->EditMode == grid::CellEditEvent::kBeforeEdit) BeforeEdit(*event);
    if (event->EditMode == grid::CellEditEvent::kEditEnded) AfterEdit(*event);
    return {};
}

// Cells other than suppliers and units return early and keep the grid's own editor.
void PRECIOS::BeforeEdit(grid::CellEditEvent& event) {
    grid::bDataColumn* col = m_grid->GetOpenColumn(event.EditCell.Column);
    if (!col) return;
    const int pos = col->FieldPos();
    if (!IsSupplierField(pos) && !IsUnitField(pos)) return;
    auto* combo = qobject_cast<grid::ComboEditor*>(
        m_grid->EditCreate(event.EditCell.Column, event.EditCell.Row, event.EditCell.RecNo,
                           QStringLiteral("COMBOBOX"), 256, 2));
    if (!combo) return;
    // A supplier saved since the window opened, here or by another window or copy of the
    // program, is offered at once.
    if (IsSupplierField(pos)) ShowNotices(ReloadSupplierLists());
    combo->FillUsing(IsUnitField(pos) ? GUNIDADES : GNOMBRESPROV);
    // No row stands picked until the user picks one: a pick is then told from typed text.
    combo->setCurrentIndex(-1);
    event.EditControl = combo;
}

// Copies the current row, so the grid must still stand on the edited record. Position 1 goes to
// index 0.
grid::Row PRECIOS::CurrentValues() const {
    grid::Row values(pf::kCount);
    for (int pos = 1; pos <= pf::kCount; ++pos) values[size_t(pos - 1)] = m_rows->FieldGet(pos);
    return values;
}

// Writes only the fields that differ. Positions start at 1, so a `skipField` of 0 skips nothing.
void PRECIOS::WriteRow(const grid::Row& before, const grid::Row& after, int skipField) {
    for (int pos = 1; pos <= pf::kCount; ++pos) {
        if (pos == skipField || before[size_t(pos - 1)] == after[size_t(pos - 1)]) continue;
        (void)m_rows->FieldPut(pos, after[size_t(pos - 1)]);
    }
}

// One entry can change several fields, such as a slot's price per 100 g and the chosen supplier's
// columns. The row is therefore copied, changed by the rules as a whole, and compared with the
// copy to find what to write.
void PRECIOS::AfterEdit(grid::CellEditEvent& event) {
    grid::bDataColumn* col = m_grid->GetOpenColumn(event.EditCell.Column);
    if (!col) return;
    const int pos = col->FieldPos();
    const QString text = event.EditText();
    PriceEntry entry;
    if (col->FieldSpec().type == 'C') {
        entry.text = text;
        // A unit is stored as the list spells it.
        if (IsUnitField(pos)) {
            // Text that matches no unit of the list stays as typed.
            if (const core::Result<QString> unit = UnitOfList(text); unit.ok()) entry.text = *unit;
        }
        auto* combo = qobject_cast<QComboBox*>(event.EditControl);
        // BeforeEdit left the list with no row picked, so an index of 0 or more comes from a pick.
        // The text must still match as well: a name picked and then typed over counts as typed.
        if (IsSupplierField(pos) && combo && combo->currentIndex() >= 0 &&
            combo->itemText(combo->currentIndex()) == text) {
            entry.pickedRow = combo->currentIndex();
        }
    } else {
        entry.text = QStringLiteral(" ");
        const auto value = grid::ValueFromText(col->FieldSpec(), text);
        // Text that cannot be read as a number counts as 0.
        entry.number = value.ok() ? value->number() : 0;
    }
    const grid::Row before = CurrentValues();
    PriceRow row = PriceRowFrom(before);
    // The rules work on `row`, a copy, so a refusal leaves the stored row untouched.
    if (const QString refused = ApplyPriceEdit(row, pos, entry, GPROVEEDORES);
        !refused.isEmpty()) {
        // The cell keeps what it had, and the grid tells why once it has let go of the row.
        event.Refused = true;
        event.Refusal = refused;
        return;
    }
    const grid::Row after = PriceRowValues(row);
    // The grid writes the entered value itself, unless the rules settled on another one (a
    // content filled in, a slot's supplier kept when its name was emptied): then the row
    // takes the rules' value and the grid writes nothing.
    const auto entered = grid::ValueFromText(col->FieldSpec(), text);
    const xbase::Value& settled = after[size_t(pos - 1)];
    // If 5 is entered and the rules keep 5, `ruled` is false: WriteRow skips this field and the
    // grid writes the 5. If 0 is entered and the rules settle on 100, `ruled` is true and
    // WriteRow, called with 0, writes the 100 itself. Text that could not be converted leaves
    // `ruled` false.
    const bool ruled =
        entered.ok() && !(col->FieldSpec().type == 'C' ? settled.string() == entered->string()
                                                       : settled.number() == entered->number());
    WriteRow(before, after, ruled ? 0 : pos);
    // Refused without a message of its own: it only stops the grid from writing the entered value
    // over the settled one.
    if (ruled) event.Refused = true;
}

bool PRECIOS::GUARDAR() {
    if (!m_rows || !m_grid) return false;
    if (!DBPRECIOS || !DBRECDETAIL || !DBRECETAS) {
        notify::CurrentNotifier().Error(
            QStringLiteral(u"Las tablas de precios y recetas no están abiertas; no se guardó "
                           u"nada."),
            kCaption);
        return false;
    }
    // Ends a cell edit still open, so that its value is in the rows before they are saved.
    m_grid->EditCommit();
    const PriceSaveResult result = SaveModifiedPriceRows(
        *m_rows, m_rowOfKey,
        PriceTables{DBPRECIOS.get(), DBRECDETAIL.get(), DBRECETAS.get(), GDBINGRED.get(),
                    GDBPERSONAL.get()});
    m_grid->Refresh();
    // The tones were only collected during the save; they sound here, before the answer is shown.
    for (const CostPropagation::Tone& tone : result.tones) {
        notify::CurrentNotifier().PlayTone(tone.hertz, tone.ticks);
    }
    const SaveAnswer answer = PriceSaveAnswer(result);
    ShowSaveAnswer(answer, kCaption);
    return answer.saved();
}

// Although const, this can change the rows: ending an open edit runs AfterEdit, which may be what
// marks the row as modified. Without that step a value still being typed would be missed.
bool PRECIOS::HasUnsavedRows() const {
    if (!m_rows) return false;
    if (m_grid) m_grid->EditCommit();
    for (const grid::Row& row : m_rows->rows()) {
        if (row[size_t(pf::kModificad - 1)].logic()) return true;
    }
    return false;
}

// GUARDAR is handed over as the save to run if the user chooses to keep the edits.
bool PRECIOS::QUERYCLOSE() {
    if (!HasUnsavedRows()) return true;
    return MayDropEdits(*this, kCaption, [this] { return GUARDAR(); });
}



// The order matters: GUARDAR needs the three tables open, and the pick lists are reloaded after it
// so that they are read once the save has run. Only then are the tables closed and the window
// ended.
void PRECIOS::CERRAR() {
    GUARDAR();
    ShowNotices(FILLINGREDS());
    DBPRECIOS.reset();
    DBRECDETAIL.reset();
    DBRECETAS.reset();
    if (auto* shell = dynamic_cast<STANDARDSHELLWINDOW*>(owner())) {
        // Emptied before Destroy, and only if it is this window's, so the main window keeps no
        // pointer to a window that is gone.
        if (shell->OPRECIOS == this) shell->OPRECIOS = nullptr;
    }
    Destroy();
}
