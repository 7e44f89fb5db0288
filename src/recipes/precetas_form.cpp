// The recipe window's form: loading a recipe into the two grids and the edits of their cells.
#include <QComboBox>
#include <QPlainTextEdit>

#include "controls/calcsle.h"
#include "data/fault_text.h"
#include "data/lookup_lists.h"
#include "data/pick_order.h"
#include "data/quantities.h"
#include "platform/grid/b_browser.h"
#include "platform/grid/cell_edit_event.h"
#include "platform/grid/column_look.h"
#include "platform/grid/combo_editor.h"
#include "platform/notify/notifier.h"
#include "platform/rows/b_array_server.h"
#include "recipes/precetas.h"

namespace {

constexpr int kFit = grid::bDataColumn::kFitToContent;

// The quantity cell keeps the text as the cook typed it, once it reads as a quantity; any
// other text is refused and the cell keeps what it had. (A quantity too large for its line
// is the save's to refuse, with the other checks of the recipe.)
core::Result<xbase::Value> QuantityCell(const QString& text) {
    const core::Result<double> quantity = ReadQuantityText(text);
    if (!quantity.ok()) return quantity.status();
    return xbase::Value(text);
}

// The first member of each row is the field position that EditStarting and EditEnded read back
// through FieldPos(), so those methods do not depend on the order of the columns.
const grid::ColumnLook kIngredientColumns[] = {
    {ing::kIngred, QStringLiteral(u"Ingrediente"), 300, 1, true},
    {ing::kCantCar, QStringLiteral(u"Cantidad"), 60, 3, true, QuantityCell},
    {ing::kUnidad, QStringLiteral(u"Unidad"), 60, 1, true},
    {ing::kUnidadB, QStringLiteral(u"Unidad Base"), 70, 1, false},
    {ing::kProceso, QStringLiteral(u"Proceso"), kFit, 3, true},
    {ing::kOrden, QStringLiteral(u"Orden"), kFit, 3, true},
    {ing::kEspecial, QStringLiteral(u"Presentación"), 110, 1, true},
    {ing::kPesoNeto, QStringLiteral(u"Peso Neto (g)"), 75, 2, false},
};

const grid::ColumnLook kStepColumns[] = {
    {paso::kProceso, QStringLiteral(u"Proceso"), kFit, 3, false},
    {paso::kDescrip, QStringLiteral(u"Descripción"), 711, 1, true},
};

// BindGrids runs on each load and LIMPIO on each new recipe, so the old columns go first;
// otherwise every load would add another set.
void ReplaceColumns(grid::bBrowser& g, std::span<const grid::ColumnLook> columns) {
    g.RemoveColumns();
    grid::AddColumns(g, columns);
    g.Recalculate();
}

// The grid gets a plain pointer and the window keeps the ownership: the table must live until the
// grid is bound to another one.
void Bind(grid::bBrowser& g, grid::bArrayServer* table) {
    g.Use(table, {}, false);
    g.SetEditable(true);
    g.SetAutoEdit(grid::bBrowser::AutoEditMode::kSensitive);
}

}  // namespace

// With 0 or less nothing is read from the tables: the grids get the blank rows of BlankRecipe, and
// INSERTA then resets fields through LIMPIO.
bool PRECETAS::INICIA(int64_t nRecord) {
    NREGISTRO = nRecord;
    // The list is filled first because SetCATEGORIA below chooses among its entries.
    FillCategories();
    RecipeContents contents = BlankRecipe();
    if (nRecord > 0) {
        core::Result<RecipeContents> loaded =
            LoadRecipe(*m_tables.master, *m_tables.lines, *m_tables.steps, nRecord, GINGREDIENTES);
        if (!loaded.ok()) {
            notify::CurrentNotifier().Error(FaultText(loaded.status()), QStringLiteral("Recetas"));
            return false;
        }
        contents = std::move(loaded).value();
        // GUARDAR passes this stamp on to SaveRecipe and replaces it with the stamp of the save.
        m_loaded = RecipeStamp(*m_tables.master, *m_tables.lines, *m_tables.steps, nRecord);
        const RecipeHeader& h = contents.header;
        SetCNOMBRE(h.name);
        SetNPORCION(h.portions);
        SetNTPREP(h.prepMinutes);
        SetNTCOCC(h.cookMinutes);
        SetCATEGORIA(h.category);
        SetCOCINADO(h.cooked);
    }
    NNUMRECETA = contents.header.number;
    SetCaption(contents.header.caption);
    BindGrids(std::move(contents.ingredients), std::move(contents.steps));
    // Cleared before INSERTA, whose VERIFICA1 would otherwise ask to save a form that has just
    // been replaced.
    LMODIFICADO = false;
    if (nRecord <= 0) INSERTA();
    // Taken last, once INSERTA has reset the fields, because FormChanged compares the form with
    // this copy.
    m_shown = FormDraft();
    return true;
}

void PRECETAS::BindGrids(RecipeRows ingredients, RecipeRows steps) {
    // The new tables are bound before the old ones go, so no grid ever shows freed rows.
    auto ingredTable = std::make_unique<grid::bArrayServer>(std::move(ingredients), IngredientFields());
    auto stepTable = std::make_unique<grid::bArrayServer>(std::move(steps), StepFields());
    grid::bBrowser* lines = DBINGRED();
    grid::bBrowser* texts = DBPROCEDIMIENTO();
    Bind(*lines, ingredTable.get());
    Bind(*texts, stepTable.get());
    ReplaceColumns(*lines, kIngredientColumns);
    texts->EnableRowHeightVariable(true);
    texts->EnableRowResize(true);
    texts->WordBreakInMemo(true);
    ReplaceColumns(*texts, kStepColumns);
    m_ingredTable = std::move(ingredTable);
    m_stepTable = std::move(stepTable);
    lines->GoTop();
    texts->GoTop();
}

// Rebuilds the ingredient grid only; on the way from INICIA, BindGrids has already given the step
// grid its blank rows. As in BindGrids, the fresh table is bound before the assignment destroys
// the old one.
void PRECETAS::LIMPIO() {
    NNUMRECETA = 0;
    // A new recipe has no stored state that a save could compare with.
    m_loaded.clear();
    // An empty name leaves the 40 characters of the field to type in.
    SetCNOMBRE(QString());
    SetNPORCION(0);
    SetCOCINADO(QStringLiteral("Cocinado"));
    auto fresh = std::make_unique<grid::bArrayServer>(BlankIngredientRows(), IngredientFields());
    Bind(*DBINGRED(), fresh.get());
    ReplaceColumns(*DBINGRED(), kIngredientColumns);
    m_ingredTable = std::move(fresh);
    DBINGRED()->Redraw();
    SetCaption(NewRecipeCaption());
}

void PRECETAS::VERIFICA1() {
    if (LMODIFICADO &&
        notify::CurrentNotifier().AskYesNo(QStringLiteral("¿Desea guardar las Modificaciones? "),
                                           QStringLiteral("Recetas"))) {
        (void)GUARDAR();
    }
}

void PRECETAS::INSERTA() {
    VERIFICA1();
    LIMPIO();
    LMODIFICADO = false;
    Show();
}

// IngredientRows finishes an open cell edit first, so an order still being typed counts. Orders 1,
// 2, 3 within a process pass; 1, 3 do not.
bool PRECETAS::VERIFICA() const {
    return OrdersInSequence(IngredientRows());
}

// Empty before the first BindGrids. Otherwise the rows are a copy, which stays valid after the
// table is replaced.
RecipeRows PRECETAS::IngredientRows() const {
    if (!m_ingredTable) return {};
    (void)m_ingredTable->Commit();
    return m_ingredTable->rows();
}

RecipeRows PRECETAS::StepRows() const {
    if (!m_stepTable) return {};
    (void)m_stepTable->Commit();
    return m_stepTable->rows();
}

// ---- Cell edits ----

QVariant PRECETAS::CELLEDIT(const QVariantList& args) {
    auto* event = args.isEmpty() ? nullptr : args.first().value<grid::CellEditEvent*>();
    if (!event || !event->Control) return QVariant();
    switch (event->EditMode) {
        case grid::CellEditEvent::kBeforeEdit:
            EditStarting(*event);
            break;
        case grid::CellEditEvent::kEditorCreated:
            // Only multi-line text editors are remembered. The member is a QPointer, so it turns
            // null by itself when the editor is destroyed.
            if (qobject_cast<QPlainTextEdit*>(event->EditControl)) m_lastEditor = event->EditControl;
            break;
        case grid::CellEditEvent::kEditEnded:
            EditEnded(*event);
            break;
        default:
            break;
    }
    return QVariant();
}

// Supplies a combo box as editor for two columns of the ingredient grid, the ingredient and its
// unit. For other cells it returns with EditControl untouched.
void PRECETAS::EditStarting(grid::CellEditEvent& event) {
    grid::bBrowser* g = event.Control;
    if (g != DBINGRED()) return;
    const grid::bDataColumn* column = g->GetOpenColumn(event.EditCell.Column);
    const int field = column ? column->FieldPos() : 0;
    if (field != ing::kIngred && field != ing::kUnidad) return;
    QWidget* editor = g->EditCreate(event.EditCell.Column, event.EditCell.Row, event.EditCell.RecNo,
                                    QStringLiteral("COMBOBOX"), 256, 2);
    event.EditControl = editor;
    if (auto* combo = qobject_cast<grid::ComboEditor*>(editor)) {
        combo->FillUsing(field == ing::kIngred ? PickOrder(GNOMBRESING) : GUNIDADES);
    }
}

void PRECETAS::EditEnded(grid::CellEditEvent& event) {
    // Set before the checks below, so edits in the step grid count too; they need nothing more
    // from this method.
    LMODIFICADO = true;
    grid::bBrowser* g = event.Control;
    if (g != DBINGRED() || !m_ingredTable) return;
    const grid::bDataColumn* column = g->GetOpenColumn(event.EditCell.Column);
    const int64_t recNo = event.EditCell.RecNo;
    if (!column || recNo < 1 || recNo > m_ingredTable->LastRec()) return;
    const int field = column->FieldPos();
    // Record numbers start at 1 and the rows at 0: record 3 is rows()[2]. The edit is worked out
    // on a copy, so a refusal leaves the table as it was.
    RecipeRow row = m_ingredTable->rows()[size_t(recNo - 1)];
    const QString text = event.EditText();
    if (!ApplyIngredientEdit(row, field, text, GINGREDIENTES)) {
        // A name that is no ingredient: the row keeps its name with its key.
        event.Refused = true;
        return;
    }
    // The grid stands on the edited row: the other fields of the row take their new values.
    m_ingredTable->GoTo(recNo);
    // Field positions start at 1 as well, so position 1 takes row[0]. The edited field is skipped;
    // the others take what ApplyIngredientEdit left in the copy.
    for (int pos = 1; pos <= ing::kFieldCount; ++pos) {
        if (pos != field) (void)m_ingredTable->FieldPut(pos, row[size_t(pos - 1)]);
    }
}
