#include "shell/datos_grales.h"

#include <utility>

#include <QLabel>
#include <QLineEdit>

#include "data/general_data.h"
#include "data/schema.h"
#include "platform/notify/notifier.h"
#include "resources/shell_templates.h"
#include "shell/char70.h"
#include "shell/report_globals.h"
#include "shell/standard_shell_menu.h"

namespace {

// The record's fields and the edits that show them, pair by pair.
const char16_t* const kFields[] = {u"USUARIO", u"Dir1", u"Dir2", u"Dir3"};
const char16_t* const kEdits[] = {u"CUSUARIO", u"CDIR1", u"CDIR2", u"CDIR3"};

QString Name(const char16_t* name) { return QString::fromUtf16(name); }

// The text without the blanks that pad it to the field's width: a full-width padded text
// would leave no room to type in the 70-character edit. Blanks the user typed before the
// padding cannot be told apart from it and go too.
QString WithoutPadding(QString text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' ')) --end;
    text.truncate(end);
    return text;
}

void Tell(const QString& text) {
    notify::CurrentNotifier().Error(text, QStringLiteral(u"Información General"));
}

}  // namespace

DATOSGRALES::DATOSGRALES(gui::Window* oOwner) : gui::DataWindow(oOwner, &kDatosGrales) {
    SetMenu(std::make_unique<STANDARDSHELLMENU>());
    const CHAR70 spec;
    for (const char16_t* name : kEdits) {
        if (auto* edit = qobject_cast<QLineEdit*>(Control(Name(name)))) {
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
    const core::Status st = server->Open(GeneralDataFile(), xbase::DbServer::Share::kShared);
    if (!st.ok()) {
        Tell(QStringLiteral(u"No se pudo abrir la tabla \"%1\".\n%2")
                 .arg(GeneralDataFile(), st.message()));
        return false;
    }
    m_server = std::move(server);
    return true;
}

void DATOSGRALES::POSTINIT() {
    if (OpenServer() && m_server->GoTop() && !m_server->Eof()) {
        for (int i = 0; i < 4; ++i) {
            SetControlValue(Name(kEdits[i]),
                            WithoutPadding(m_server->FieldGet(QStringView(kFields[i])).string()));
        }
    }
    Hide();
    Show();
}

bool DATOSGRALES::WriteRecord() {
    xbase::DbServer& t = *m_server;
    core::Status st;
    if (t.LastRec() == 0) {
        // A table that lost its record gets it back, counters continuing after the keys in use.
        st = t.FLock();
        if (st.ok() && t.LastRec() == 0) st = FillGeneralData(t, QString());
        const core::Status unlocked = t.Unlock();
        if (st.ok()) st = unlocked;
    }
    if (st.ok() && !t.GoTo(1)) st = t.LastError();
    // The lock reads the record again, so counters taken since the window opened are kept.
    if (st.ok()) st = t.RLock();
    for (int i = 0; st.ok() && i < 4; ++i) {
        st = t.FieldPut(QStringView(kFields[i]),
                        xbase::Value(ControlValue(Name(kEdits[i])).toString()));
    }
    if (st.ok()) st = t.Commit();
    const core::Status unlocked = t.Unlock();
    if (st.ok()) st = unlocked;
    if (!st.ok()) {
        const QString text =
            t.NetErr() || st.IsLocked()
                ? QStringLiteral(u"Los datos generales están en uso por otra ventana o "
                                 u"programa; no se guardaron. Intente de nuevo.")
                : QStringLiteral(u"No se pudieron guardar los datos generales en \"%1\".\n%2")
                      .arg(GeneralDataFile(), st.message());
        Tell(text);
        return false;
    }
    return true;
}

void DATOSGRALES::GUARDAR() {
    if (!m_server && !OpenServer()) return;
    if (!WriteRecord()) return;
    const core::Status closed = m_server->Close();
    m_server.reset();
    if (!closed.ok()) {
        Tell(QStringLiteral(u"No se pudieron guardar los datos generales en \"%1\".\n%2")
                 .arg(GeneralDataFile(), closed.message()));
        return;
    }
    GUSUARIO = CUSUARIO();
    GDIR1 = CDIR1();
    GDIR2 = CDIR2();
    GDIR3 = CDIR3();
    Destroy();
}

QString DATOSGRALES::CUSUARIO() const { return ControlValue(QStringLiteral("CUSUARIO")).toString(); }
void DATOSGRALES::SetCUSUARIO(const QString& v) { SetControlValue(QStringLiteral("CUSUARIO"), v); }
QString DATOSGRALES::CDIR1() const { return ControlValue(QStringLiteral("CDIR1")).toString(); }
void DATOSGRALES::SetCDIR1(const QString& v) { SetControlValue(QStringLiteral("CDIR1"), v); }
QString DATOSGRALES::CDIR2() const { return ControlValue(QStringLiteral("CDIR2")).toString(); }
void DATOSGRALES::SetCDIR2(const QString& v) { SetControlValue(QStringLiteral("CDIR2"), v); }
QString DATOSGRALES::CDIR3() const { return ControlValue(QStringLiteral("CDIR3")).toString(); }
void DATOSGRALES::SetCDIR3(const QString& v) { SetControlValue(QStringLiteral("CDIR3"), v); }
