#include "shell/mensaje.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include "data/backup.h"
#include "platform/xbase/runtime_settings.h"
#include "resources/shell_templates.h"
#include "shell/rpreport2.h"
#include "shell/answer_boxes.h"

MENSAJE::MENSAJE(gui::Window* oOwner) : gui::DialogWindow(oOwner, &kMensaje, true) {
    // Until "Continuar" nothing happens: the dialog says what will, not what is going on.
    if (auto* text = qobject_cast<QLabel*>(Control(QStringLiteral("MENSAJE")))) {
        text->setWordWrap(true);
        text->setText(AboutToBackUpText());
    }
}

QString MENSAJE::AboutToBackUpText() {
    return QStringLiteral(u"Oprima \"Continuar\" para iniciar el respaldo de la información");
}

QString MENSAJE::WaitText() {
    return QStringLiteral("Espere un momento mientras se realiza el respaldo");
}

void MENSAJE::CONTINUAR() {
    auto* text = qobject_cast<QLabel*>(Control(QStringLiteral("MENSAJE")));
    auto* button = qobject_cast<QPushButton*>(Control(QStringLiteral("CONTINUAR")));
    if (text) text->setText(WaitText());
    if (button) button->setEnabled(false);
    // The wait shows before the archive is written, which holds the program meanwhile.
    setCursor(Qt::WaitCursor);
    if (text) text->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    Notices told;
    (void)RunBackup(DataFolder(), xbase::Now().date(), told);
    ShowNotices(told);  // what really happened, over the dialog
    unsetCursor();
    EndDialog(0);
}
