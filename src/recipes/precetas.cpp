/*
 * Runs the recipe window as two views over one set of controls, the list of recipes and the form
 * for one recipe, with `m_edicion` telling which is up. Two buttons change label and meaning with
 * the view, so their handlers branch on that flag first. The handlers load the form through INICIA
 * and leave it through GUARDAR or MayLeaveForm, switching views only when these return true. The
 * list grid and the handlers work on the same master server, so a handler places it on the
 * selected record before reading fields.
 */
#include "recipes/precetas.h"

#include <algorithm>
#include <array>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "controls/calcsle.h"
#include "controls/right_sle.h"
#include "data/fault_text.h"
#include "data/lookup_lists.h"
#include "data/schema.h"
#include "data/schema_fields.h"
#include "data/shared_servers.h"
#include "platform/grid/search_as_you_type.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/list_boxes.h"
#include "platform/notify/notifier.h"
#include "platform/rows/b_array_server.h"
#include "recipes/bmybrowser.h"
#include "recipes/core/recipe_uses.h"
#include "recipes/precetas_reports.h"
#include "recipes/precetas_template.h"
#include "shell/button_refusal.h"
#include "shell/change_my_dialog.h"
#include "shell/standard_shell_menu.h"
#include "shell/standard_shell_window.h"
#include "shell/window_layout.h"
#include "shell/answer_boxes.h"

namespace {

// ShowForm shows these and hides the list's controls, or the reverse. A control named in neither
// array, such as PTERMINAR, is left alone by it.
const char* const kFormControls[] = {"SC_RDNOMBRE", "CNOMBRE",       "SC_RDCATEGO", "CATEGORÍA",
                                     "SC_RDPORCION", "NPORCION",     "SCTPREP",     "NTPREP",
                                     "SCTCOCCION",  "NTCOCC",        "SC_RDCOCINADO", "COCINADO",
                                     "SC_INGREDS",  "DBINGRED",      "SC_PROCESOS", "DBPROCEDIMIENTO"};
const char* const kListControls[] = {"FIXEDTEXT1", "CBUSCAR", "OBROWSER"};

QString WindowCaption() { return QStringLiteral("Recetas"); }

// Master fields of list columns 4 to 40: nine exchange groups, macronutrients, vitamins and
// minerals, by block position.
constexpr std::array<int, 37> kNutrientColumns = [] {
    // Read with index k - 4: the first entry, block position 35, feeds list column 4, and the
    // last, 34, feeds column 40.
    constexpr int kBlockPositions[] = {35, 37, 38, 39, 40, 41, 43, 45, 46,      // 4-12
                                       3,  4,  5,  6,  7,  8,  9,  10, 11,      // 13-21
                                       13, 15, 16, 17, 18, 19, 20, 21, 22, 23,  // 22-31
                                       24, 26, 27, 28, 30, 31, 32, 33, 34};     // 32-40
    std::array<int, 37> fields{};
    // The loop runs to the size of `fields`, so the position table needs at least 37 entries; a
    // shorter one fails to compile, as this is evaluated as a constant.
    for (size_t i = 0; i < fields.size(); ++i) {
        fields[i] = recipe_master_field::kBlock.Position(kBlockPositions[i]);
    }
    return fields;
}();

// Takes a 1-based index and gives an empty caption outside the list, so a short caption list does
// not stop the grid from being built.
QString Header(int index) {
    return index >= 1 && index <= GENCABEZADOS.size() ? GENCABEZADOS[index - 1] : QString();
}

// Same 1-based index as Header, with 85 as the width when the list has no entry.
int HeaderWidth(int index) {
    return index >= 1 && index <= GANCHOS.size() ? GANCHOS[index - 1] : 85;
}

}  // namespace

gui::Window* PRECETAS::Create(gui::Window* oOwner) {
    core::Status fault;
    // The tables are opened before the window exists, so a failure leaves no half-built window to
    // undo. Testing `master` is enough, because Open gives all three tables or none.
    RecipeTables tables = RecipeTables::Open(&fault);
    if (!tables.master) {
        notify::CurrentNotifier().Error(FaultText(fault), QStringLiteral("Talvenora SA"));
        return nullptr;
    }
    return new PRECETAS(oOwner, std::move(tables));
}

PRECETAS::PRECETAS(gui::Window* oOwner, RecipeTables tables)
    : gui::DataWindow(oOwner, &kPRecetas), m_tables(std::move(tables)) {
    Edit("CNOMBRE")->setMaxLength(40);
    Combo("COCINADO")->addItems({QStringLiteral("Cocinado"), QStringLiteral("Crudo")});
    // A template's combo height includes its dropped list; the box itself is one line high.
    for (const char* name : {"CATEGORÍA", "COCINADO"}) {
        QComboBox* c = Combo(name);
        c->resize(c->width(), c->sizeHint().height());
    }
    // Each label's "&" letter leads to the control beside it.
    const char* const kBuddies[][2] = {
        {"SC_RDNOMBRE", "CNOMBRE"},     {"SC_RDCATEGO", "CATEGORÍA"}, {"SC_RDPORCION", "NPORCION"},
        {"SCTPREP", "NTPREP"},          {"SCTCOCCION", "NTCOCC"},     {"SC_RDCOCINADO", "COCINADO"},
        {"SC_INGREDS", "DBINGRED"},     {"SC_PROCESOS", "DBPROCEDIMIENTO"}};
    // The names are decoded as UTF-8 because "CATEGORÍA" holds a letter outside ASCII.
    for (const auto& [label, buddy] : kBuddies) {
        if (auto* l = qobject_cast<QLabel*>(Control(QString::fromUtf8(label)))) {
            l->setBuddy(Control(QString::fromUtf8(buddy)));
        }
    }
    DBPROCEDIMIENTO()->SetRowHeight(20);
    SetCaption(WindowCaption());
    SetMenu(std::make_unique<STANDARDSHELLMENU>());
    // POSTINIT
    // The close box stays: it asks what "&Terminar" asks of an edited recipe and ends the
    // window (its slot in the main window empties itself).
    CHANGEMYDIALOG(this, false, false, false);
    BuildList();
    GrowGridsWithWindow(*this, {{"DBINGRED", 0.6}, {"DBPROCEDIMIENTO", 0.4}}, {"OBROWSER"});
    // Sets the starting view once the list is built: form hidden, buttons labelled for the list,
    // focus in the search edit.
    TABLA();
}

PRECETAS::~PRECETAS() {
    // The grids hold the rows and the table they show; they go first.
    delete OBROWSER();
    delete DBINGRED();
    delete DBPROCEDIMIENTO();
    // The servers are closed here and freed later with `m_tables`, when no grid shows them any
    // longer.
    for (auto* t : {&m_tables.master, &m_tables.lines, &m_tables.steps}) {
        if (*t) (void)(*t)->Close();
    }
}

// This and the lookups below give null when the control is missing or of another class. Many
// callers use the result untested, so the template must keep these names and control types.
QLineEdit* PRECETAS::Edit(const char* name) const {
    return qobject_cast<QLineEdit*>(Control(QString::fromUtf8(name)));
}
QComboBox* PRECETAS::Combo(const char* name) const {
    return qobject_cast<QComboBox*>(Control(QString::fromUtf8(name)));
}
RIGHTSLE* PRECETAS::Minutes(const char* name) const {
    return qobject_cast<RIGHTSLE*>(Control(QString::fromUtf8(name)));
}
CALCSLE* PRECETAS::PortionsEdit() const {
    return qobject_cast<CALCSLE*>(Control(QStringLiteral("NPORCION")));
}
BMYBROWSER* PRECETAS::OBROWSER() const {
    return qobject_cast<BMYBROWSER*>(Control(QStringLiteral("OBROWSER")));
}
grid::bBrowser* PRECETAS::DBINGRED() const {
    return qobject_cast<grid::bBrowser*>(Control(QStringLiteral("DBINGRED")));
}
grid::bBrowser* PRECETAS::DBPROCEDIMIENTO() const {
    return qobject_cast<grid::bBrowser*>(Control(QStringLiteral("DBPROCEDIMIENTO")));
}

// ---- The list ----

void PRECETAS::BuildList() {
    BMYBROWSER* list = OBROWSER();
    grid::bViewStyle caption = list->CaptionView();
    caption.alignment = 3;
    // The columns are added one by one below, and the order of the calls gives their numbers:
    // three by hand, then 37 from kNutrientColumns.
    list->Use(m_tables.master.get(), {}, false);
    list->SetEditable(false);
    list->SetCaptionView(caption);
    list->SetCaptionHeight(57);
    const auto add = [list](int field, const QString& text, int width) {
        list->AddColumn(field, text)->SetWidth(width);
    };
    add(3, QStringLiteral("Receta"), grid::bDataColumn::kFitToContent);
    add(71, QStringLiteral("Peso Neto\r\npor Porción"), grid::bDataColumn::kFitToContent);
    add(23, Header(3), grid::bDataColumn::kFitToContent);
    for (int k = 4; k <= 40; ++k) {
        // Caption entry 28 is skipped: column 21 uses entry 27 and column 22 uses entry 29. The
        // ends are column 4 with entry 10 and column 40 with entry 47.
        const int index = k < 22 ? k + 6 : k + 7;
        add(kNutrientColumns[k - 4], Header(index), HeaderWidth(index));
    }
    list->SetFreeze(1);
    list->Recalculate();
    list->GoTop();
}

// The search object is made at the first edit event and kept, bound to the list grid.
QVariant PRECETAS::EDITCHANGE(const QVariantList& args) {
    // By name whatever the case and accents typed.
    if (!m_search) m_search = std::make_unique<grid::FoldedSearch>(OBROWSER());
    grid::SearchAsYouType(args, u"CBUSCAR", OBROWSER(), m_search->AsSeek());
    return QVariant();
}

bool PRECETAS::HasCurrentRecipe() const { return OBROWSER()->CurrentRecNo() > 0; }

// Guards the actions that need a selected recipe; callers stop when it answers false. `action` and
// `startWith` only shape the text for the user.
bool PRECETAS::NeedsCurrentRecipe(const QString& action, const QString& startWith) {
    return CanAct(HasCurrentRecipe(),
                  NothingSelectedText(QStringLiteral("receta"), true, action, startWith),
                  WindowCaption());
}

// ---- Views ----

void PRECETAS::ShowForm(bool on) {
    for (const char* name : kFormControls) {
        if (QWidget* c = Control(QString::fromUtf8(name))) c->setVisible(on);
    }
    for (const char* name : kListControls) {
        if (QWidget* c = Control(QString::fromUtf8(name))) c->setVisible(!on);
    }
}

// The button ends up visible even if it was hidden before, and a name that matches no button is
// passed over.
void PRECETAS::Relabel(const char* button, const QString& text) {
    if (auto* b = qobject_cast<QPushButton*>(Control(QString::fromUtf8(button)))) {
        b->hide();
        b->setText(text);
        b->show();
    }
}

// Neither saves nor asks, so a caller coming from the form must have settled its edits first.
void PRECETAS::TABLA() {
    m_edicion = false;
    SetCaption(WindowCaption());
    ShowForm(false);
    Relabel("PDESCARTAR", QStringLiteral("&Borrar"));
    Relabel("PGUARDAREDITAR", QStringLiteral("&Editar"));
    Edit("CBUSCAR")->setFocus();
}

// Only switches the view; the callers fill the fields with INICIA beforehand.
void PRECETAS::FORMA() {
    m_edicion = true;
    ShowForm(true);
    Control(QStringLiteral("PREPORTES"))->show();
    Relabel("PGUARDAREDITAR", QStringLiteral("&Guardar"));
    Relabel("PDESCARTAR", QStringLiteral("&Descartar"));
    Control(QStringLiteral("PNUEVO"))->show();
    Control(QStringLiteral("PTERMINAR"))->show();
}

// ---- Buttons ----

void PRECETAS::PGUARDAREDITAR() {
    // In the list this button opens the selected recipe, in the form it saves. A failed save keeps
    // the form up with what was typed.
    if (!m_edicion) {
        if (!NeedsCurrentRecipe(QStringLiteral("editar"), QStringLiteral("Nueva"))) return;
        if (INICIA(OBROWSER()->CurrentRecNo())) FORMA();
    } else if (GUARDAR()) {
        TABLA();
    }
}

void PRECETAS::PNUEVO() {
    // The form's edits are not dropped without the question "&Terminar" asks.
    if (!MayLeaveForm()) return;
    // Record 0 asks for a new recipe, where the other calls pass the record number of the list's
    // current row.
    if (INICIA(0)) FORMA();
}

// In the list this deletes. In the form it loads the list's current recipe again and stays in the
// form, so discarding a new recipe lands on the one selected in the list.
void PRECETAS::PDESCARTAR() {
    if (!m_edicion) {
        if (NeedsCurrentRecipe(QStringLiteral("borrar"))) AskAndDelete();
        return;
    }
    if (!MayLeaveForm()) return;
    // With no recipe in the list there is nothing to go back to but the list itself.
    if (!HasCurrentRecipe()) {
        TABLA();
    } else if (INICIA(OBROWSER()->CurrentRecNo())) {
        FORMA();
    }
}

// Goes back one level at a time, from the form to the list and from the list to the end of the
// window.
void PRECETAS::PTERMINAR() {
    if (!m_edicion) {
        EndWindow();
    } else if (MayLeaveForm()) {
        TABLA();
    }
}

bool PRECETAS::QUERYCLOSE() { return MayLeaveForm(); }

void PRECETAS::PREPORTES() {
    // From the form the reports open only after GUARDAR succeeds. From the list, NNUMRECETA is
    // first set from the selected row.
    if (m_edicion) {
        if (!GUARDAR(true)) return;
    } else {
        if (!NeedsCurrentRecipe(QStringLiteral("imprimir sus reportes"))) return;
        m_tables.master->GoTo(OBROWSER()->CurrentRecNo());
        NNUMRECETA =
            qint64(m_tables.master->FieldGet(recipe_master_field::kNumero.position).number());
    }
    OpenRecipeReports(*this);
}

void PRECETAS::AskAndDelete() {
    // The record number is taken before the question is asked, so the recipe deleted is the one
    // the question named, even if the selection moves meanwhile.
    const int64_t record = OBROWSER()->CurrentRecNo();
    m_tables.master->GoTo(record);
    const QString name =
        m_tables.master->FieldGet(recipe_master_field::kNombre.position).string().trimmed();
    // A menu that serves the recipe would show "No Encontrado" for it: the question says so.
    const QStringList menus =
        record > 0 ? MenusServingRecipe(qint64(
                         m_tables.master->FieldGet(recipe_master_field::kNumero.position).number()))
                   : QStringList();
    if (notify::CurrentNotifier().AskYesNo(DeleteRecipeQuestion(name, menus), WindowCaption())) {
        BORRAR(record);
    }
}

void PRECETAS::EndWindow() {
    // The main window's pointer is cleared before Destroy, so it does not keep pointing at a
    // window that is ending. With an owner of another class there is no slot to clear.
    if (auto* main = dynamic_cast<STANDARDSHELLWINDOW*>(owner())) main->ORECETAS = nullptr;
    Destroy();
}

void PRECETAS::PASTE() {
    // Only a multi-line editor takes the paste; a null or different last editor just beeps. The
    // cursor then returns to the start, so long text shows from its first line.
    if (auto* editor = qobject_cast<QPlainTextEdit*>(m_lastEditor.data())) {
        editor->paste();
        editor->moveCursor(QTextCursor::Start);
    } else {
        notify::CurrentNotifier().Beep();
    }
}

// ---- Fields ----

QString PRECETAS::CBUSCAR() const { return Edit("CBUSCAR")->text(); }
void PRECETAS::SetCBUSCAR(const QString& v) { Edit("CBUSCAR")->setText(v); }
QString PRECETAS::CNOMBRE() const { return Edit("CNOMBRE")->text(); }
void PRECETAS::SetCNOMBRE(const QString& v) { Edit("CNOMBRE")->setText(v); }

QVariant PRECETAS::CATEGORIA() const {
    const gui::ComboBox* c = Categories();
    // An invalid QVariant means no category is chosen. SetCATEGORIA turns it back into index -1,
    // so a value read here can be handed back unchanged.
    return c->currentIndex() < 0 ? QVariant() : c->Value();
}

void PRECETAS::SetCATEGORIA(const QVariant& number) {
    gui::ComboBox* c = Categories();
    if (number.isValid()) {
        c->SetValue(number.toDouble());
    } else {
        c->setCurrentIndex(-1);
    }
}

gui::ComboBox* PRECETAS::Categories() const {
    return qobject_cast<gui::ComboBox*>(Control(QStringLiteral("CATEGORÍA")));
}

xbase::Value PRECETAS::NPORCION() const { return PortionsEdit()->VALUE(); }
void PRECETAS::SetNPORCION(double v) { PortionsEdit()->VALUE(xbase::Value(v)); }
double PRECETAS::NTPREP() const { return Minutes("NTPREP")->VALUE().number(); }
void PRECETAS::SetNTPREP(double v) { Minutes("NTPREP")->VALUE(xbase::Value(v)); }
double PRECETAS::NTCOCC() const { return Minutes("NTCOCC")->VALUE().number(); }
void PRECETAS::SetNTCOCC(double v) { Minutes("NTCOCC")->VALUE(xbase::Value(v)); }
QString PRECETAS::COCINADO() const { return Combo("COCINADO")->currentText(); }
void PRECETAS::SetCOCINADO(const QString& v) {
    QComboBox* c = Combo("COCINADO");
    // findText needs an exact match, case included, and gives -1 otherwise, which leaves the box
    // with nothing selected.
    c->setCurrentIndex(c->findText(v.trimmed()));
}

void PRECETAS::FillCategories() {
    gui::ComboBox* c = Categories();
    // The choice is kept as a category number, not an index, because rebuilding the list can shift
    // the rows.
    const QVariant kept = CATEGORIA();
    c->clear();
    for (const CategoryRow& row : GCATEGORIAS) c->AddItem(row.description.trimmed(), row.number);
    SetCATEGORIA(kept);
}
