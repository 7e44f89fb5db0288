#pragma once

#include <QString>

#include "platform/gui/dialog_template.h"
#include "platform/gui/dialog_window.h"
#include "reports/catalogue_run.h"

// "Reporte": where a catalogue report goes, printer ("&Impresora", pressed at start), screen
// ("&Pantalla") or file ("&Archivo"), with the default printer of the printer profile shown
// as plain text. Modal; the caller shows it and reads Destination().
class PRINTREPORTDIALOG : public gui::DialogWindow {
    Q_OBJECT
public:
    explicit PRINTREPORTDIALOG(gui::Window* oOwner, const QString& title = QString());

    // "Acep&tar": confirmed, with the destination of the pressed button; "&Archivo" asks for the
    // file to write ("*.rtf" offered first, then "*.pdf"; a name without an extension gets
    // ".rtf"), starting in the "RTFdirectory" folder of the settings file, and no name chosen
    // leaves the dialog unconfirmed.
    void OKBUTTON();
    void CANCELBUTTON();
    // "I&mpresoras": the printer dialog; the line follows the printer it reports.
    void PRINTERBUTTON();
    // "P&repara": the set-up of the default printer.
    void SETUPBUTTON();

    const ReportDestination& Destination() const { return m_destination; }

private:
    void ShowPrinter(const QString& entry);

    ReportDestination m_destination;
};

// Declares PRINTREPORTDIALOG and its buttons' methods.
void DeclarePrintReportDialog();

extern const gui::DialogTemplate kPrintReportDialog;
