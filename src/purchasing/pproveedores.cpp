/*
 * Runs a window with two views over the shared supplier table GDBPROVEEDORES: a read-only grid
 * with a search, and an edit form. INICIA fills the form and keeps a copy of what it loaded in
 * m_loaded, with the record number in m_recNo, where 0 stands for a new supplier. TABLA and FORMA
 * only switch which controls are visible, so INICIA has to run before FORMA. GUARDAR hands the
 * typed form, the record number and the loaded copy to SaveSupplier, and FormChanged compares
 * against the same copy to decide whether leaving needs a question.
 */
#include "purchasing/pproveedores.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "controls/right_sle.h"
#include "data/lookup_lists.h"
#include "data/schema.h"
#include "data/shared_servers.h"
#include "platform/grid/search_as_you_type.h"
#include "platform/notify/notifier.h"
#include "purchasing/bprvbrowser.h"
#include "purchasing/purchasing_templates.h"
#include "shell/button_refusal.h"
#include "shell/change_my_dialog.h"
#include "shell/standard_shell_menu.h"
#include "shell/standard_shell_window.h"
#include "shell/unsaved_edits.h"
#include "shell/window_layout.h"
#include "shell/answer_boxes.h"

namespace {

const QString kCaption = QStringLiteral("Proveedores");

// Background of the form's edits and text colour of the short name and RFC (the library's
// colour constants 7 and 0).
const QColor kEditBackground(255, 255, 232);
const QColor kKeyText(Qt::black);

void ShowError(const QString& text) { notify::CurrentNotifier().Error(text, kCaption); }

// A widget without the "controlId" property answers 0, which lies outside every id range tested in
// this code, so helper widgets that Qt creates inside a control are not hidden or coloured by
// mistake.
int ControlId(const QObject* o) {
    const QVariant id = o->property("controlId");
    return id.isValid() ? id.toInt() : 0;
}

}  // namespace

// The order matters: PREINIT opens the table and the lookup below sets m_browser, and POSTINIT
// needs both to attach the grid.
PPROVEEDORES::PPROVEEDORES(gui::Window* oOwner) : gui::DataWindow(oOwner, &kPProveedores) {
    PREINIT();
    SetCaption(kCaption);
    SetMenu(std::make_unique<STANDARDSHELLMENU>());
    m_browser = qobject_cast<BPRVBROWSER*>(Control(QStringLiteral("OBROWSER")));
    m_rfc = qobject_cast<RIGHTSLE*>(Control(QStringLiteral("CRFC")));
    // Each label's "&" letter moves the focus to the edit beside it.
    for (QLabel* label : findChildren<QLabel*>()) {
        const int id = ControlId(label);
        // In the template a label has an even id and its edit the next odd one: label 108 goes
        // with edit 109, and the search label 100 with edit 101. A new pair has to keep this
        // numbering to get its shortcut.
        if (id == 100 || (id >= 106 && id <= 122 && id % 2 == 0)) {
            for (QWidget* w : findChildren<QWidget*>()) {
                if (ControlId(w) == id + 1 && w != label) label->setBuddy(w);
            }
        }
    }
    for (QWidget* w : findChildren<QWidget*>()) {
        const int id = ControlId(w);
        // The range also holds the labels with their even ids, so the widget's type decides what
        // is coloured.
        if (id >= 107 && id <= 123 &&
            (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w))) {
            QPalette p = w->palette();
            p.setColor(QPalette::Base, kEditBackground);
            // 109 is the short name and 111 the RFC in the template.
            if (id == 109 || id == 111) p.setColor(QPalette::Text, kKeyText);
            w->setPalette(p);
        }
    }
    POSTINIT();
    GrowGridsWithWindow(*this, {}, {"OBROWSER"});
}

PPROVEEDORES::~PPROVEEDORES() {
    // The grid reads the supplier server until it goes: it goes first. Then the pick lists
    // are rebuilt in short-name order and the server closed, whichever way the window ended.
    delete m_browser;
    m_browser = nullptr;
    ShowNotices(LLENAPROVEEDORES());
}

// When the table is already open, only its order is set again. The other methods that use
// GDBPROVEEDORES test it for null first, so the window still comes up without the table.
void PPROVEEDORES::PREINIT() {
    if (!GDBPROVEEDORES) {
        GDBPROVEEDORES = OpenSharedTableOrShow(TableFile(ProgramTable::kProveedores), QStringLiteral("NOMBRE"));
    } else {
        (void)GDBPROVEEDORES->SetOrder(QStringLiteral("NOMBRE"));
    }
}

void PPROVEEDORES::SetUpGrid() {
    if (!m_browser || !GDBPROVEEDORES) return;
    m_browser->Use(GDBPROVEEDORES.get(),
                   {supplier_field::kNumero.position, supplier_field::kNCorto.position,
                    supplier_field::kContacto.position, supplier_field::kTelefono.position,
                    supplier_field::kFax.position});
    m_browser->SetEditable(false);
    grid::bViewStyle caption = m_browser->CaptionView();
    caption.alignment = 3;
    m_browser->SetCaptionView(caption);
    m_browser->SetCaptionHeight(37);
    // These rows follow the order of the field list given to Use() above. Changing one list
    // without the other puts captions over the wrong data.
    const std::pair<QString, int> kColumns[] = {
        {QStringLiteral(u"Número"), 45},   {QStringLiteral("Nombre\r\nCorto"), 70},
        {QStringLiteral("Contacto"), 235}, {QStringLiteral(u"Teléfono"), 125},
        {QStringLiteral("Fax"), 125},
    };
    // Grid columns count from 1, the array from 0: kColumns[0] shapes column 1.
    for (int i = 0; i < 5; ++i) {
        if (grid::bDataColumn* c = m_browser->GetOpenColumn(i + 1)) {
            c->SetCaption(kColumns[i].first);
            c->SetWidth(kColumns[i].second);
        }
    }
    // The two frozen columns are the number and the short name, the first two fields given to
    // Use().
    m_browser->SetFreeze(2);
    m_browser->Recalculate();
}

// Ending with TABLA makes the window open in its list view, with the form's controls hidden.
void PPROVEEDORES::POSTINIT() {
    CHANGEMYDIALOG(this, true, false, false);
    SetUpGrid();
    TABLA();
}

// Both bounds are included. Visibility depends on the template's ids alone, so a control added to
// a view needs an id inside that view's range: 100 to 105 for the list, 106 to 125 for the form.
void PPROVEEDORES::ShowControls(int firstId, int lastId, bool visible) {
    for (QWidget* w : findChildren<QWidget*>()) {
        const int id = ControlId(w);
        if (id >= firstId && id <= lastId) w->setVisible(visible);
    }
}

// The form's controls keep their text while hidden. Clearing m_formView makes FormChanged answer
// false, so text left there no longer brings the unsaved-edits question.
void PPROVEEDORES::TABLA() {
    m_formView = false;
    SetCaption(kCaption);
    ShowControls(106, 125, false);
    ShowControls(100, 105, true);
    if (QWidget* w = Control(QStringLiteral("CBUSCAR"))) w->setFocus();
}

void PPROVEEDORES::FORMA(const QString& cCaption) {
    m_formView = true;
    SetCaption(cCaption.isEmpty() ? kCaption : cCaption);
    ShowControls(100, 105, false);
    ShowControls(106, 125, true);
    if (QWidget* w = Control(QStringLiteral("CNOMBRE_CORTO"))) w->setFocus();
}

// Sets the record and the baseline that the next save and FormChanged work from. A positive `n`
// with the table closed takes the same branch as 0 and gives a blank form.
void PPROVEEDORES::INICIA(int64_t n) {
    if (n > 0 && GDBPROVEEDORES) {
        m_recNo = n;
        // ReadSupplier gets only the server, not a record number, so the server has to stand on
        // `n` before the read.
        if (GDBPROVEEDORES->RecNo() != n) (void)GDBPROVEEDORES->GoTo(n);
        m_loaded = ReadSupplier(*GDBPROVEEDORES.get());
        SetForm(m_loaded);
    } else {
        m_recNo = 0;
        m_loaded = SupplierForm{};
        SetForm(m_loaded);
    }
}

void PPROVEEDORES::PEDITAR() {
    // Without a current row the form would come up blank and save as a new supplier.
    const int64_t recNo = m_browser ? m_browser->CurrentRecNo() : 0;
    if (!CanAct(recNo > 0,
                NothingSelectedText(QStringLiteral("proveedor"), false, QStringLiteral("editar"),
                                    QStringLiteral("Nuevo")),
                kCaption)) {
        return;
    }
    INICIA(recNo);
    FORMA();
}

void PPROVEEDORES::PNUEVO() {
    INICIA(0);
    FORMA();
}

void PPROVEEDORES::PACEPTAR() {
    if (GUARDAR()) TABLA();
}

// Loading the blank form drops the typed text and sets m_recNo back to 0; no question is asked.
void PPROVEEDORES::PCANCELAR() {
    INICIA(0);
    TABLA();
}

// Only changes the view; unlike PCANCELAR it leaves the form's fields, m_recNo and m_loaded as
// they are.
void PPROVEEDORES::PBCANCEL() { TABLA(); }

bool PPROVEEDORES::GUARDAR() {
    if (!GDBPROVEEDORES) {
        ShowError(QStringLiteral(u"La tabla \"%1\" no está abierta; el proveedor no se guardó.")
                 .arg(TableFile(ProgramTable::kProveedores)));
        return false;
    }
    // Blanks around the names are not stored; the save refuses a blank short name.
    SupplierForm form = Form();
    form.shortName = form.shortName.trimmed();
    form.name = form.name.trimmed();
    // m_loaded goes along as the supplier the user started from, which lets the save detect a
    // change made meanwhile by someone else. GDBGENERAL supplies the number of a new supplier.
    SupplierSave saved = SaveSupplier(*GDBPROVEEDORES, m_recNo, form, m_loaded, GDBGENERAL.get());
    if (!saved.answer.saved()) {
        // The form keeps what the user typed.
        ShowSaveAnswer(saved.answer, kCaption);
        return false;
    }
    // For a new supplier m_recNo was 0 until here. Taking over the stored record and values makes
    // a second save update that record instead of adding another, and makes the form count as
    // unchanged.
    m_recNo = saved.recNo;
    m_loaded = std::move(saved.stored);
    SetControlValue(QStringLiteral("CNUMPROVEEDOR"), QString::number(m_loaded.number));
    if (m_browser) m_browser->Refresh();
    // The price window offers the supplier at once, not only after this window ends.
    ShowNotices(ReloadSupplierLists());
    return true;
}

bool PPROVEEDORES::FormChanged() const {
    if (!m_formView) return false;
    // Compared as a save stores them: the number is the table's, the names without blanks
    // around them.
    SupplierForm typed = Form();
    SupplierForm loaded = m_loaded;
    // A short name loaded as "Abc" and typed as " Abc " therefore counts as unchanged, while an
    // extra blank in the address or the notes counts as a change.
    for (SupplierForm* f : {&typed, &loaded}) {
        f->number = 0;
        f->shortName = f->shortName.trimmed();
        f->name = f->name.trimmed();
    }
    return !(typed == loaded);
}

// GUARDAR is passed as the way to save, so a save chosen at the question takes the same path as
// the form's own button.
bool PPROVEEDORES::MayLeaveForm() {
    if (!FormChanged()) return true;
    return MayDropEdits(*this, kCaption, [this] { return GUARDAR(); });
}

// In the list view FormChanged is false, so the window closes without a question.
bool PPROVEEDORES::QUERYCLOSE() { return MayLeaveForm(); }

// From the form this only goes back to the list; ending the window takes a second call from there.
void PPROVEEDORES::PTERMINAR() {
    if (m_formView) {
        if (MayLeaveForm()) TABLA();
        return;
    }
    if (auto* shell = dynamic_cast<STANDARDSHELLWINDOW*>(owner())) {
        // The main window's pointer is emptied before Destroy so that it does not outlive this
        // window, and only if it still points here.
        if (shell->OPROVEEDORES == this) shell->OPROVEEDORES = nullptr;
    }
    Destroy();
}

QVariant PPROVEEDORES::EDITCHANGE(const QVariantList& args) {
    // By short name whatever the case and accents typed.
    if (!m_search) m_search = std::make_unique<grid::FoldedSearch>(m_browser);
    grid::SearchAsYouType(args, u"CBUSCAR", m_browser, m_search->AsSeek());
    return {};
}

QString PPROVEEDORES::CBUSCAR() const { return ControlValue(QStringLiteral("CBUSCAR")).toString(); }
void PPROVEEDORES::SetCBUSCAR(const QString& v) { SetControlValue(QStringLiteral("CBUSCAR"), v); }

SupplierForm PPROVEEDORES::Form() const {
    auto text = [this](const char* name) { return ControlValue(QLatin1String(name)).toString(); };
    SupplierForm f;
    // Empty or unreadable text gives 0 here.
    f.number = text("CNUMPROVEEDOR").toLongLong();
    f.shortName = text("CNOMBRE_CORTO");
    f.name = text("CNOMBRE");
    f.contact = text("CCONTACTO");
    f.address = text("CDIRECCION");
    f.phone = text("CTELEFONO");
    f.fax = text("CFAX");
    f.rfc = m_rfc ? m_rfc->VALUE().string().trimmed() : QString();
    f.notes = text("CDATOSADICIONALES");
    return f;
}

// Counterpart of Form(): a field added to SupplierForm has to go into both. A field read by Form()
// but not set here would make FormChanged report a change on an untouched form.
void PPROVEEDORES::SetForm(const SupplierForm& f) {
    auto set = [this](const char* name, const QString& v) {
        SetControlValue(QLatin1String(name), v);
    };
    set("CNUMPROVEEDOR", QString::number(f.number));
    set("CNOMBRE_CORTO", f.shortName);
    set("CNOMBRE", f.name);
    set("CCONTACTO", f.contact);
    set("CDIRECCION", f.address);
    set("CTELEFONO", f.phone);
    set("CFAX", f.fax);
    if (m_rfc) m_rfc->VALUE(xbase::Value(f.rfc));
    set("CDATOSADICIONALES", f.notes);
}
