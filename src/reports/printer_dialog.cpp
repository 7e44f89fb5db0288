/*
 * Lists the printers of the profile and lets the user change its default while the dialog is open.
 * The constructor fills the list and remembers the entry it found; a selection goes straight to
 * the profile through Select(), and done() takes it back unless OKBUTTON() has confirmed.
 * m_oldEntry is the value to restore, m_newPrinter the value to report, and m_confirmed decides
 * which way the dialog ends.
 */
#include "reports/printer_dialog.h"

#include <QLabel>

#include "platform/gui/class_registry.h"
#include "platform/gui/list_boxes.h"
#include "platform/notify/prompter.h"
#include "reports/report_catalogue.h"
#include "shell/win_ini_filespec.h"

namespace {

const QString kWindows = QStringLiteral("windows");
const QString kDevice = QStringLiteral("device");

gui::ListBox* List(const gui::Window& w) {
    return qobject_cast<gui::ListBox*>(w.Control(QStringLiteral("PRINTERLISTBOX")));
}

}  // namespace

PRINTERDIALOG::PRINTERDIALOG(gui::Window* oOwner) : gui::DialogWindow(oOwner, &kPrinterDialog) {
    SetCaption(QStringLiteral(u"Selección de Impresoras"));
    if (gui::ListBox* list = List(*this)) {
        for (const QString& printer : GETPRINTERS()) list->AddItem(printer);
        // Connected after the list is filled, so adding items cannot reach Select() and change the
        // profile.
        connect(list, &QListWidget::itemSelectionChanged, this, [this] { Select(); });
    }
    m_oldEntry = WININIFILESPEC().GETSTRING(kWindows, kDevice);
    // OKBUTTON() leaves this alone when nothing is selected, so the entry in use is then reported.
    m_newPrinter = m_oldEntry;
    if (auto* current = qobject_cast<QLabel*>(Control(QStringLiteral("CURRENTPRINTERTEXT")))) {
        // Printer names come from outside the program: shown as they are, never as markup.
        current->setTextFormat(Qt::PlainText);
        const QString comma = QStringLiteral(",");
        current->setText(GETTOKEN(m_oldEntry, 1, comma) + QStringLiteral(" on ") +
                         GETTOKEN(m_oldEntry, 3, comma));
    }
}

QStringList PRINTERDIALOG::GETPRINTERS() {
    QStringList out;
    for (const auto& [key, value] : WININIFILESPEC().GETSECTION(QStringLiteral("devices"))) {
        // With key "HP" and value "PCL,LPT1:" the item reads "HP,PCL,LPT1:", the same form as the
        // "device" entry, so Select() can write an item's text unchanged.
        out << key + QLatin1Char(',') + value;
    }
    return out;
}

void PRINTERDIALOG::Select() {
    gui::ListBox* list = List(*this);
    // Qt keeps the current item apart from the selection and also signals when a selection is
    // cleared, so a current item alone is not a choice.
    if (!list || !list->currentItem() || !list->currentItem()->isSelected()) return;
    WININIFILESPEC().WRITESTRING(kWindows, kDevice, list->currentItem()->text());
}

void PRINTERDIALOG::OKBUTTON() {
    gui::ListBox* list = List(*this);
    if (list && list->currentItem() && list->currentItem()->isSelected()) {
        m_newPrinter = list->currentItem()->text();
    }
    // Set before EndDialog(), because done() restores the old default while this is still false.
    m_confirmed = true;
    EndDialog(1);
}

void PRINTERDIALOG::CANCELBUTTON() { EndDialog(0); }

void PRINTERDIALOG::SETUPBUTTON() {
    notify::FileRequest request;
    request.kind = notify::FileRequest::Kind::kPrinterSetup;
    (void)notify::CurrentPrompter().Ask(request);
}

void PRINTERDIALOG::done(int result) {
    // "Cancela", Escape and the close box alike: the default goes back to what it was, so
    // the caller's line and the profile agree.
    if (!m_confirmed) {
        m_newPrinter.clear();
        // Written only when the entry has changed, so a cancel without a selection writes nothing.
        if (WININIFILESPEC().GETSTRING(kWindows, kDevice) != m_oldEntry) {
            WININIFILESPEC().WRITESTRING(kWindows, kDevice, m_oldEntry);
        }
    }
    gui::DialogWindow::done(result);
}

void DeclarePrinterDialog() {
    gui::DeclareClass<PRINTERDIALOG>(QStringLiteral("PRINTERDIALOG"),
                                     QStringLiteral("DIALOGWINDOW"))
        .Method(QStringLiteral("OKBUTTON"), &PRINTERDIALOG::OKBUTTON)
        .Method(QStringLiteral("CANCELBUTTON"), &PRINTERDIALOG::CANCELBUTTON)
        .Method(QStringLiteral("SETUPBUTTON"), &PRINTERDIALOG::SETUPBUTTON);
}
