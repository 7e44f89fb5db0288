/*
 * Asks where a report is to go and keeps the answer in one ReportDestination. The constructor
 * presses the printer button and shows the default printer; OKBUTTON turns the pressed button into
 * a kind, asks for a name when it is a file, and ends the dialog with 1 or 0. The printer and
 * set-up buttons open further dialogs and leave the destination as it is.
 */
#include "reports/print_report_dialog.h"

#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>

#include "platform/core/file_resolver.h"
#include "platform/gui/class_registry.h"
#include "platform/notify/prompter.h"
#include "reports/printer_dialog.h"
#include "reports/report_catalogue.h"
#include "shell/ini_filespec.h"
#include "shell/win_ini_filespec.h"

namespace {

// A name that matches no radio button counts as not pressed, so OKBUTTON would fall through to the
// printer.
bool Pressed(const gui::Window& w, const char* name) {
    auto* b = qobject_cast<QRadioButton*>(w.Control(QLatin1String(name)));
    return b && b->isChecked();
}

}  // namespace

PRINTREPORTDIALOG::PRINTREPORTDIALOG(gui::Window* oOwner, const QString& title)
    : gui::DialogWindow(oOwner, &kPrintReportDialog) {
    SetCaption(title.isEmpty() ? QStringLiteral("Reporte") : QStringLiteral("Print ") + title);
    if (auto* line = qobject_cast<QLabel*>(Control(QStringLiteral("PRINTERTEXT")))) {
        // Plain text shows a "<" in a printer's name as it stands instead of reading it as markup.
        line->setTextFormat(Qt::PlainText);
    }
    ShowPrinter(WININIFILESPEC().GETSTRING(QStringLiteral("windows"), QStringLiteral("device")));
    if (auto* printer = qobject_cast<QRadioButton*>(Control(QStringLiteral("PRINTERRADIOBUTTON")))) {
        printer->setChecked(true);
    }
}

void PRINTREPORTDIALOG::ShowPrinter(const QString& entry) {
    SetControlValue(QStringLiteral("PRINTERTEXT"), DefaultPrinterLine(entry));
}

void PRINTREPORTDIALOG::OKBUTTON() {
    // Confirmed from the start and withdrawn only when the question for a file brings no name.
    m_destination.confirmed = true;
    if (Pressed(*this, "SCREENRADIOBUTTON")) {
        m_destination.kind = ReportDestination::kScreen;
    } else if (Pressed(*this, "TOFILERADIOBUTTON")) {
        m_destination.kind = ReportDestination::kFile;
        // The engine writes RTF for a ".rtf" name and PDF for a ".pdf" one; the folder
        // setting is found without regard to case.
        QString folder = INIFILESPEC(QStringLiteral("Marquell.INI"))
                             .GETSTRING(QStringLiteral("Directories"),
                                        QStringLiteral("RTFdirectory"));
        // Slashes are unified before the path is resolved: "Docs\Rtf" becomes "Docs/Rtf".
        folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
        notify::FileRequest request;
        request.kind = notify::FileRequest::Kind::kSave;
        // Without a setting the request keeps an empty folder; the empty text is not resolved as a
        // path.
        request.folder = folder.isEmpty() ? QString() : core::ResolvePath(folder);
        request.fileName = QStringLiteral("*.rtf");
        request.filters = {QStringLiteral("RTF (*.rtf)"), QStringLiteral("PDF (*.pdf)")};
        m_destination.file = notify::CurrentPrompter().Ask(request);
        // An empty answer means no file was chosen. Otherwise "menu" becomes "menu.rtf", while
        // "menu.pdf" stays as typed.
        if (m_destination.file.isEmpty()) {
            m_destination.confirmed = false;
        } else if (QFileInfo(m_destination.file).suffix().isEmpty()) {
            // A name typed without its extension gets the dialog's default one.
            m_destination.file += QStringLiteral(".rtf");
        }
    } else {
        m_destination.kind = ReportDestination::kPrinter;
    }
    // The dialog ends even when no file was chosen, with 0 as for CANCELBUTTON; the kind then
    // remains kFile, so a caller must look at `confirmed` first.
    EndDialog(m_destination.confirmed ? 1 : 0);
}

void PRINTREPORTDIALOG::CANCELBUTTON() {
    m_destination.confirmed = false;
    EndDialog(0);
}

void PRINTREPORTDIALOG::PRINTERBUTTON() {
    PRINTERDIALOG dialog(this);
    dialog.Show();
    // The name is read after Show has returned. An empty one leaves the old line standing, and a
    // new one changes only the text shown, since m_destination holds no printer.
    if (!dialog.SNEWPRINTER().isEmpty()) ShowPrinter(dialog.SNEWPRINTER());
}

// The answer is dropped on purpose: neither the printer line nor the destination depends on it.
void PRINTREPORTDIALOG::SETUPBUTTON() {
    notify::FileRequest request;
    request.kind = notify::FileRequest::Kind::kPrinterSetup;
    (void)notify::CurrentPrompter().Ask(request);
}

void DeclarePrintReportDialog() {
    gui::DeclareClass<PRINTREPORTDIALOG>(QStringLiteral("PRINTREPORTDIALOG"),
                                         QStringLiteral("DIALOGWINDOW"))
        .Method(QStringLiteral("OKBUTTON"), &PRINTREPORTDIALOG::OKBUTTON)
        .Method(QStringLiteral("CANCELBUTTON"), &PRINTREPORTDIALOG::CANCELBUTTON)
        .Method(QStringLiteral("PRINTERBUTTON"), &PRINTREPORTDIALOG::PRINTERBUTTON)
        .Method(QStringLiteral("SETUPBUTTON"), &PRINTREPORTDIALOG::SETUPBUTTON);
}
