#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

#include "platform/gui/data_dialog.h"

class QPlainTextEdit;
class QPushButton;

namespace xbase {
class DbServer;
}

// Breaks `text` into lines of at most 53 characters joined by CR LF: each line ends at the
// last blank within its first 53 characters (the blank stays at its end), or after 53
// characters when it has none. Line breaks already in the text are not counted.
QString WrapErrorText(const QString& text);

// A dialog that shows an error: the message (MENSAJE) above, the command that caused it
// (COMANDO) below, both wrapped by WrapErrorText, and "Aceptar" (PBOK) that closes it. No caller
// of the program creates one today.
//
// `texts` holds the command text, the message text and, optionally, a text for the caption
// ("Error " followed by it). The wrapped texts are written back into the caller's list.
// Elements that are missing show empty; elements that are not text show their printed form.
class MSGERROR : public gui::DataDialog {
    Q_OBJECT
public:
    MSGERROR(gui::Window* owner, int controlId, xbase::DbServer* server, QVariantList* texts);
    ~MSGERROR() override;

    void PBOK();

    // The value shown in the box of that name; the assignment shows the value's printed
    // form, keeps the value and returns it.
    QVariant COMANDO() const;
    QVariant COMANDO(const QVariant& value);
    QVariant MENSAJE() const;
    QVariant MENSAJE(const QVariant& value);

    static constexpr int kLineWidth = 53;

private:
    void POSTINIT(QVariantList* texts);

    QVariant m_comando;
    QVariant m_mensaje;
};

// Declares "MSGERROR" with its named methods (once; later calls do nothing).
void DeclareMsgErrorClass();
