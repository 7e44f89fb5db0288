/*
 * Shows an error's command and message in two boxes. The constructor registers the class, turns
 * off the boxes' own wrapping and hands the list to POSTINIT, which turns each value into text,
 * breaks it with WrapErrorText, stores it back in the list and shows it. Stored texts use CR LF,
 * while the boxes receive plain LF through ForTheBox.
 */
#include "shell/msgerror.h"

#include <QPlainTextEdit>

#include "platform/gui/class_registry.h"
#include "resources/msg_error_template.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// What a text of the list shows: a string as it is, another value in its printed form, an
// absent one as nothing.
QString PrintedForm(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return {};
    // Booleans are handled before the general conversion, because QVariant would print them in
    // lower case.
    if (value.typeId() == QMetaType::Bool) {
        return value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    }
    return value.toString();
}

QString ForTheBox(QString text) { return text.replace(kCrLf, QStringLiteral("\n")); }

}  // namespace

QString WrapErrorText(const QString& text) {
    const int width = MSGERROR::kLineWidth;
    QString result;
    QString rest = text;
    while (rest.size() > width) {
        // Adding 1 keeps the blank on its line and makes 0 mean that none was found. With 60
        // characters and the last usable blank at index 49, the first line takes 50 and the rest
        // holds 10. Since n is at least 1, the loop ends; exactly 53 characters stay unbroken.
        qsizetype n = rest.left(width).lastIndexOf(QLatin1Char(' ')) + 1;
        if (n == 0) n = width;
        result += rest.left(n) + kCrLf;
        rest = rest.mid(n);
    }
    return result + rest;
}

MSGERROR::MSGERROR(gui::Window* owner, int controlId, xbase::DbServer* server, QVariantList* texts)
    : gui::DataDialog(owner, &kMsgErrorTemplate) {
    DeclareMsgErrorClass();
    (void)controlId;
    (void)server;
    for (const char* name : {"MENSAJE", "COMANDO"}) {
        if (auto* box = findChild<QPlainTextEdit*>(QLatin1String(name))) {
            box->setLineWrapMode(QPlainTextEdit::NoWrap);
            box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        }
    }
    SetCaption(QStringLiteral("Error"));
    setObjectName(QStringLiteral("MSGERROR"));
    POSTINIT(texts);
}

MSGERROR::~MSGERROR() = default;

void MSGERROR::POSTINIT(QVariantList* texts) {
    QVariantList none;
    // A null list is replaced by an empty local one, so both boxes are set to empty text and the
    // caption stays as it was.
    QVariantList& list = texts ? *texts : none;
    QString shown[2];
    for (int i = 0; i < 2; ++i) {
        if (i >= list.size()) continue;
        shown[i] = WrapErrorText(PrintedForm(list[i]));
        list[i] = shown[i];
    }
    SetControlValue(QStringLiteral("COMANDO"), ForTheBox(shown[0]));
    SetControlValue(QStringLiteral("MENSAJE"), ForTheBox(shown[1]));
    if (list.size() > 2) SetCaption(QStringLiteral("Error ") + PrintedForm(list[2]));
}

void MSGERROR::PBOK() { Destroy(); }

QVariant MSGERROR::COMANDO() const { return ControlValue(QStringLiteral("COMANDO")); }

// The text is shown without WrapErrorText, and the reading overload returns what the box holds
// rather than the value kept here.
QVariant MSGERROR::COMANDO(const QVariant& value) {
    SetControlValue(QStringLiteral("COMANDO"), ForTheBox(PrintedForm(value)));
    m_comando = value;
    return value;
}

QVariant MSGERROR::MENSAJE() const { return ControlValue(QStringLiteral("MENSAJE")); }

QVariant MSGERROR::MENSAJE(const QVariant& value) {
    SetControlValue(QStringLiteral("MENSAJE"), ForTheBox(PrintedForm(value)));
    m_mensaje = value;
    return value;
}

void DeclareMsgErrorClass() {
    static const bool declared = [] {
        gui::DeclareClass<MSGERROR>(QStringLiteral("MSGERROR"), QStringLiteral("DATADIALOG"))
            .Method(QStringLiteral("PBOK"), &MSGERROR::PBOK);
        return true;
    }();
    (void)declared;
}
