#include "recipes/ingredientes.h"

#include <array>

#include <QLabel>
#include <QLineEdit>

#include "data/counters.h"
#include "data/fault_text.h"
#include "data/lookup_lists.h"
#include "data/record_write.h"
#include "data/schema_fields.h"
#include "data/shared_servers.h"
#include "platform/grid/b_browser.h"
#include "platform/grid/cell_text.h"
#include "platform/grid/combo_editor.h"
#include "platform/grid/search_as_you_type.h"
#include "platform/gui/window_events.h"
#include "platform/xbase/db_server.h"
#include "recipes/core/ingredient_edit_rules.h"
#include "recipes/ingredientes_template.h"
#include "shell/amount_cells.h"
#include "shell/change_my_dialog.h"
#include "shell/standard_shell_menu.h"
#include "shell/window_layout.h"
#include "shell/answer_boxes.h"

namespace {

const QString kNameOrder = QStringLiteral("Nombre");

// The 37 columns: field positions in display order. After the name, quantity, unit, unit
// weight and edible fraction come moisture, energy and 28 more nutrients by block position,
// then the food group and the liquid mark.
constexpr std::array<int, 37> kColumnFields = [] {
    namespace f = ingredient_field;
    constexpr int kNutrients[] = {2,  1,  3,  4,  5,  6,  7,  8,  9,  10, 11, 13, 15, 16, 17,
                                  18, 19, 20, 21, 22, 23, 24, 26, 27, 28, 30, 31, 32, 33, 34};
    std::array<int, 37> fields{f::kAlimento.position, f::kCantidad.position, f::kUIndiv.position,
                               f::kPuIndiv.position, f::kPorComes.position};
    size_t next = 5;
    for (int p : kNutrients) fields[next++] = f::kBlock.Position(p);
    fields[next++] = f::kEquiv.position;
    fields[next++] = f::kAgua.position;
    return fields;
}();

// Entry of the shared nutrient captions (1-based) for columns 8 to 35.
int SharedHeader(int column) { return column <= 16 ? column + 11 : column + 12; }

QString SharedAt(const QStringList& list, int n) {
    return n >= 1 && n <= list.size() ? list.at(n - 1) : QString();
}

}  // namespace

INGREDIENTES::INGREDIENTES(gui::Window* oOwner, bool extra)
    : gui::DataWindow(oOwner, &kIngredientesTemplate) {
    SetMenu(std::make_unique<STANDARDSHELLMENU>());
    SetCaption(QStringLiteral(u"Catálogo de Ingredientes"));
    if (auto* edit = qobject_cast<QLineEdit*>(Control(QStringLiteral("BUSCAR")))) {
        // "&Buscar" takes the user to the search edit.
        if (auto* label = qobject_cast<QLabel*>(Control(QStringLiteral("FIXEDTEXT1")))) {
            label->setBuddy(edit);
        }
    }
    POSTINIT(extra);
    GrowGridsWithWindow(*this, {{"BRINGREDIENTES", 1.0}});
}

INGREDIENTES::~INGREDIENTES() {
    // Whatever ends the personal catalogue (its button, the program's end, the window
    // layer), the recipe, menu and price windows must see its new and changed ingredients.
    if (LACTUALIZABLE) ShowNotices(FILLINGREDS());
}

grid::bBrowser* INGREDIENTES::BRINGREDIENTES() const {
    return qobject_cast<grid::bBrowser*>(Control(QStringLiteral("BRINGREDIENTES")));
}

xbase::DbServer* INGREDIENTES::Server() const {
    grid::bBrowser* g = BRINGREDIENTES();
    return g ? g->DbServer() : nullptr;
}

QString INGREDIENTES::BUSCAR() const { return ControlValue(QStringLiteral("BUSCAR")).toString(); }

void INGREDIENTES::SetBUSCAR(const QString& text) {
    SetControlValue(QStringLiteral("BUSCAR"), text);
}

void INGREDIENTES::POSTINIT(bool extra) {
    CHANGEMYDIALOG(this, true, false, false);
    LACTUALIZABLE = extra;
    if (LACTUALIZABLE) {
        SetCaption(QStringLiteral(u"Catálogo Personal de Ingredientes"));
    } else if (QWidget* nuevo = Control(QStringLiteral("NUEVO"))) {
        nuevo->hide();
    }
    for (xbase::DbServer* s : {GDBPERSONAL.get(), GDBINGRED.get()}) {
        if (s) (void)s->SetOrder(kNameOrder);
    }
    grid::bBrowser* g = BRINGREDIENTES();
    xbase::DbServer* server = LACTUALIZABLE ? GDBPERSONAL.get() : GDBINGRED.get();
    if (!g || !server) return;
    g->Use(server, std::vector<int>(kColumnFields.begin(), kColumnFields.end()), true);
    grid::bViewStyle caption = g->CaptionView();
    caption.alignment = 3;
    g->SetEditable(LACTUALIZABLE);
    g->SetCaptionView(caption);
    g->SetCaptionHeight(57);
    g->SetAutoEdit(grid::bBrowser::AutoEditMode::kSensitive);
    SetUpColumns();
    g->Recalculate();
}

void INGREDIENTES::SetUpColumns() {
    grid::bBrowser* g = BRINGREDIENTES();
    const std::array<QString, 7> own{
        QStringLiteral("Ingrediente o Platillo"), QStringLiteral("Cantidad"),
        QStringLiteral("Unidad"),                 QStringLiteral("Peso\r\nUnitario"),
        QStringLiteral(u"Porción\r\nComestible"), QStringLiteral("Humedad\r\n%"),
        SharedAt(GENCABEZADOS, 3)};
    for (int c = 1; c <= 7; ++c) {
        grid::bDataColumn* col = g->GetOpenColumn(c);
        col->SetCaption(own[c - 1]);
        col->SetWidth(grid::bDataColumn::kFitToContent);
    }
    g->SetFreeze(1);
    for (int c = 8; c <= 35; ++c) {
        grid::bDataColumn* col = g->GetOpenColumn(c);
        const int n = SharedHeader(c);
        col->SetCaption(SharedAt(GENCABEZADOS, n));
        if (n <= GANCHOS.size()) col->SetWidth(GANCHOS.at(n - 1));
    }
    g->GetOpenColumn(36)->SetCaption(QStringLiteral("Equivalente"));
    g->GetOpenColumn(37)->SetCaption(QStringLiteral("Agua"));
    g->GetOpenColumn(37)->SetCheckBox(true);
    SetCellRules();
}

void INGREDIENTES::SetCellRules() {
    grid::bBrowser* g = BRINGREDIENTES();
    for (int c = 1; grid::bDataColumn* col = g->GetOpenColumn(c); ++c) {
        const xbase::FieldSpec& spec = col->FieldSpec();
        if (col->FieldPos() == ingredient_field::kUIndiv.position) {
            col->SetTextReader(UnitCell(spec));
        } else if (spec.type == 'N') {
            col->SetTextReader(AmountCell(spec, grid::CaptionText(col->Caption()).simplified()));
        }
    }
}

// ---- Search ----

QVariant INGREDIENTES::EDITCHANGE(const QVariantList& args) {
    grid::SearchAsYouType(args, u"BUSCAR", BRINGREDIENTES(),
                          [this](const QString& text) { Search(text); });
    return {};
}

void INGREDIENTES::Search(const QString& text) {
    grid::bBrowser* g = BRINGREDIENTES();
    xbase::DbServer* s = Server();
    if (!g || !s) return;
    // A new ingredient leaves the table in record order; a search is always by name.
    if (s->OrderName().compare(kNameOrder, Qt::CaseInsensitive) != 0) {
        (void)s->SetOrder(kNameOrder);
        g->Refresh();
    }
    // By name whatever the case and accents typed.
    if (!m_search) m_search = std::make_unique<grid::FoldedSearch>(g);
    (void)m_search->Seek(text);
}

// ---- Cell edits ----

QVariant INGREDIENTES::CELLEDIT(const QVariantList& args) {
    auto* event = args.isEmpty() ? nullptr : args.at(0).value<grid::CellEditEvent*>();
    if (!event || !LACTUALIZABLE) return {};
    if (event->EditMode == grid::CellEditEvent::kBeforeEdit) BeforeEdit(*event);
    if (event->EditMode == grid::CellEditEvent::kEditEnded) AfterEdit(*event);
    return {};
}

void INGREDIENTES::BeforeEdit(grid::CellEditEvent& event) {
    grid::bBrowser* g = BRINGREDIENTES();
    grid::bDataColumn* col = g ? g->GetOpenColumn(event.EditCell.Column) : nullptr;
    if (!col || (col->FieldPos() != ingredient_field::kUIndiv.position &&
                 col->FieldPos() != ingredient_field::kEquiv.position))
        return;
    QWidget* editor = g->EditCreate(event.EditCell.Column, event.EditCell.Row,
                                    event.EditCell.RecNo, QStringLiteral("COMBOBOX"), 256, 2);
    event.EditControl = editor;
    if (auto* combo = qobject_cast<grid::ComboEditor*>(editor)) {
        combo->FillUsing(col->FieldPos() == ingredient_field::kEquiv.position ? GGRUPOS
                                                                              : GUNIDADES);
    }
}

void INGREDIENTES::AfterEdit(grid::CellEditEvent& event) {
    grid::bBrowser* g = BRINGREDIENTES();
    xbase::DbServer* s = Server();
    grid::bDataColumn* col = g ? g->GetOpenColumn(event.EditCell.Column) : nullptr;
    if (!col || !s) return;
    const int field = col->FieldPos();
    // The grid stands the server on the edited record; its writes go there by number, never
    // to a record another window moved the table to.
    if (s->RecNo() != event.EditCell.RecNo && !s->GoTo(event.EditCell.RecNo)) return;
    auto entered = grid::ValueFromText(col->FieldSpec(), event.EditText());
    if (!entered) return;  // the grid refuses the text itself
    const FieldWrites writes = IngredientEditWrites(
        field, *entered, [s](int f) { return s->FieldGet(f); }, GEQUIVALENTES);
    // The grid holds the record under the write path's lock and journal: a refusal here is
    // told once the record is let go, and nothing of this edit reaches the table.
    for (const FieldWrite& w : writes) {
        const xbase::FieldSpec spec{s->FieldName(w.field), s->FieldType(w.field),
                                    s->FieldLen(w.field), s->FieldDec(w.field)};
        if (!grid::FitsField(spec, w.value)) {
            event.Refused = true;
            event.Refusal = QStringLiteral(u"El valor %1 que resulta para el campo %2 no cabe en "
                                           u"él (%3 dígitos, %4 decimales); el registro queda "
                                           u"como estaba.")
                                .arg(w.value.number())
                                .arg(w.field)
                                .arg(spec.length)
                                .arg(spec.decimals);
            return;
        }
    }
    for (const FieldWrite& w : writes) {
        if (core::Status st = s->FieldPut(w.field, w.value); !st.ok()) {
            event.Refused = true;
            event.Refusal = FaultText(st);
            return;
        }
    }
    if (field == ingredient_field::kAlimento.position) (void)s->SetOrder(kNameOrder);
}

// ---- New ingredient and end ----

void INGREDIENTES::NUEVO() {
    grid::bBrowser* g = BRINGREDIENTES();
    xbase::DbServer* s = Server();
    if (!LACTUALIZABLE || !g || !s) return;
    if (g->IsEditing()) g->EditCommit();
    const core::Result<qint64> key = TryTakeCounterNumber(GDBGENERAL.get(), Counter::kIngred);
    if (!key.ok()) {
        ShowSaveAnswer(SaveAnswer::Told(key.status()), Caption());
        return;
    }
    g->SuspendNotification();
    (void)s->SetOrder(0);
    // The new record reaches the table whole with its key, and is let go at once: it is the
    // user's to fill in, and anyone else's to use.
    SaveAnswer added = AppendRecord(*s, [&] {
        return s->FieldPut(ingredient_field::kClave.position, xbase::Value(key.value()));
    });
    g->ResetNotification();
    if (added.kind == SaveAnswer::Kind::kRefused) {
        added.message = QStringLiteral(u"No se pudo agregar el ingrediente %1.\n%2")
                            .arg(key.value())
                            .arg(added.message);
    }
    ShowSaveAnswer(added, Caption());
    g->Refresh();
    g->GoBottom();
    g->Redraw();
    // The cook names the new ingredient first.
    g->GoToColumn(1);
}

bool INGREDIENTES::QUERYCLOSE() {
    // Every cell is stored as soon as it is left; only the one being typed is not yet. It is
    // written as leaving it would write it (any dialog taking the focus writes it anyway); a
    // text the cell refuses keeps the window, with the cell's message.
    grid::bBrowser* g = BRINGREDIENTES();
    return !g || g->EditCommit();
}

void INGREDIENTES::CERRAR() {
    if (QUERYCLOSE()) Destroy();
}
