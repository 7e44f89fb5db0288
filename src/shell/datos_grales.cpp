/*
 * Runs the general-data window over a GeneralDataForm. The constructor limits the edits and ends
 * in POSTINIT, which opens the table, fills the edits and keeps a snapshot in m_loaded. GUARDAR
 * and the closing question both go through Save, which writes the form, closes the table and only
 * then updates the report globals and the snapshot. QUERYCLOSE compares the edits with that
 * snapshot to decide whether to ask.
 */
#include "shell/datos_grales.h"

#include <utility>

#include <QLabel>
#include <QLineEdit>

#include "data/fault_text.h"
#include "data/schema.h"
#include "platform/gui/class_registry.h"
#include "platform/notify/notifier.h"
#include "shell/char70.h"
#include "shell/report_globals.h"
#include "shell/standard_shell_menu.h"
#include "shell/unsaved_edits.h"
#include "shell/answer_boxes.h"

namespace {

// The edits of the record's texts, in the form's order.
const char16_t* const kEdits[] = {u"CUSUARIO", u"CDIR1", u"CDIR2", u"CDIR3"};

QString Name(const char16_t* name) { return QString::fromUtf16(name); }

void ShowError(const QString& text) {
    notify::CurrentNotifier().Error(text, QStringLiteral(u"Información General"));
}

}  // namespace

DATOSGRALES::DATOSGRALES(gui::Window* oOwner) : gui::DataWindow(oOwner, &kDatosGrales) {
    SetMenu(std::make_unique<STANDARDSHELLMENU>());
    const CHAR70 spec;
    for (const char16_t* name : kEdits) {
        if (auto* edit = qobject_cast<QLineEdit*>(Control(Name(name)))) {
            // The limit is CHAR70's 70 characters, the same as GeneralDataForm::kMaxLength, so
            // Check finds nothing to cut in what the user types.
            edit->setMaxLength(spec.Length());
        }
    }
    // A label's "&" letter moves to the edit beside it, as the form's mnemonics promise.
    const std::pair<const char16_t*, const char16_t*> kBuddies[] = {{u"FIXEDTEXT1", u"CUSUARIO"},
                                                                    {u"FIXEDTEXT3", u"CDIR1"}};
    for (const auto& [label, edit] : kBuddies) {
        if (auto* l = qobject_cast<QLabel*>(Control(Name(label)))) l->setBuddy(Control(Name(edit)));
    }
    POSTINIT();
}

DATOSGRALES::~DATOSGRALES() {
    // Ended without a save: nothing was changed, so closing writes nothing.
    if (m_server) (void)m_server->Close();
}

bool DATOSGRALES::OpenServer() {
    auto server = std::make_unique<xbase::DbServer>();
    const core::Status st =
        server->Open(TableFile(ProgramTable::kTalvenoraSA), xbase::DbServer::Share::kShared);
    if (!st.ok()) {
        ShowError(QStringLiteral(u"No se pudo abrir la tabla \"%1\".\n%2")
                 .arg(TableFile(ProgramTable::kTalvenoraSA), FaultText(st)));
        return false;
    }
    // The member is set only after a successful open, so outside Save a non-null m_server means
    // that this window has the table open.
    m_server = std::move(server);
    return true;
}

void DATOSGRALES::POSTINIT() {
    if (OpenServer()) {
        const GeneralDataForm form = GeneralDataForm::Load(*m_server);
        const QString* texts[] = {&form.usuario, &form.dir1, &form.dir2, &form.dir3};
        // Texts and edits are paired by position: kEdits[1] is CDIR1 and texts[1] is form.dir1, so
        // both lists must keep the same order.
        for (int i = 0; i < 4; ++i) SetControlValue(Name(kEdits[i]), *texts[i]);
    }
    // The snapshot is read back from the controls, not taken from the loaded form, so a text that
    // an edit shortened does not later count as the user's change. It also gives QUERYCLOSE
    // something to compare with when the table did not open.
    m_loaded = Edits();
    Hide();
    Show();
}

GeneralDataForm DATOSGRALES::Edits() const {
    GeneralDataForm form;
    form.usuario = CUSUARIO();
    form.dir1 = CDIR1();
    form.dir2 = CDIR2();
    form.dir3 = CDIR3();
    form.Check();
    return form;
}

bool DATOSGRALES::Save() {
    // There is no server when the opening at start failed or an earlier save let go of it; each
    // save then tries to open the table again.
    if (!m_server && !OpenServer()) return false;
    const GeneralDataForm form = Edits();
    if (const SaveAnswer saved = form.Save(*m_server); !saved.saved()) {
        ShowSaveAnswer(saved, QStringLiteral(u"Información General"));
        return false;
    }
    const core::Status closed = m_server->Close();
    if (!closed.ok()) {
        // The answer is built from the server, so this comes before the reset. The globals and
        // m_loaded stay as they were, so edited texts still count as unsaved, and the next save
        // opens the table afresh.
        ShowSaveAnswer(GeneralDataForm::SaveFailure(*m_server, closed),
                       QStringLiteral(u"Información General"));
        m_server.reset();
        return false;
    }
    m_server.reset();
    // The globals change only after both the write and the close succeeded, so the reports' header
    // does not run ahead of the table.
    GUSUARIO = form.usuario;
    GDIR1 = form.dir1;
    GDIR2 = form.dir2;
    GDIR3 = form.dir3;
    m_loaded = form;
    return true;
}

void DATOSGRALES::GUARDAR() {
    if (Save()) Destroy();
}

bool DATOSGRALES::QUERYCLOSE() {
    const GeneralDataForm typed = Edits();
    // Values are compared, not a changed flag: a text typed over and then put back asks nothing.
    const bool changed = typed.usuario != m_loaded.usuario || typed.dir1 != m_loaded.dir1 ||
                         typed.dir2 != m_loaded.dir2 || typed.dir3 != m_loaded.dir3;
    if (!changed) return true;
    // Save is passed and not GUARDAR, because GUARDAR would also destroy the window while its
    // close is still being decided.
    return MayDropEdits(*this, QStringLiteral(u"Información General"), [this] { return Save(); });
}

QString DATOSGRALES::CUSUARIO() const { return ControlValue(QStringLiteral("CUSUARIO")).toString(); }
void DATOSGRALES::SetCUSUARIO(const QString& v) { SetControlValue(QStringLiteral("CUSUARIO"), v); }
QString DATOSGRALES::CDIR1() const { return ControlValue(QStringLiteral("CDIR1")).toString(); }
void DATOSGRALES::SetCDIR1(const QString& v) { SetControlValue(QStringLiteral("CDIR1"), v); }
QString DATOSGRALES::CDIR2() const { return ControlValue(QStringLiteral("CDIR2")).toString(); }
void DATOSGRALES::SetCDIR2(const QString& v) { SetControlValue(QStringLiteral("CDIR2"), v); }
QString DATOSGRALES::CDIR3() const { return ControlValue(QStringLiteral("CDIR3")).toString(); }
void DATOSGRALES::SetCDIR3(const QString& v) { SetControlValue(QStringLiteral("CDIR3"), v); }

void DeclareDatosGrales() {
    gui::DeclareClass<DATOSGRALES>(QStringLiteral("DATOSGRALES"), QStringLiteral("DATAWINDOW"))
        .Creatable()
        .Method(QStringLiteral("POSTINIT"), &DATOSGRALES::POSTINIT)
        .Method(QStringLiteral("GUARDAR"), &DATOSGRALES::GUARDAR)
        .Method(QStringLiteral("QUERYCLOSE"),
                [](DATOSGRALES& w, const QVariantList&) { return QVariant(w.QUERYCLOSE()); });
}
