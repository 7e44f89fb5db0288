#pragma once

#include <QString>
#include <QStringList>

#include "platform/gui/dialog_template.h"
#include "platform/gui/dialog_window.h"

// "Selección de Impresoras": the printers of the printer profile ("WIN.INI", section
// "devices"), sorted. Selecting one makes it the profile's default printer at once; "Aceptar"
// reports the last one selected (the one in use when none was), "Cancela" and the close box
// put the default back as it was and report nothing. Modal.
class PRINTERDIALOG : public gui::DialogWindow {
    Q_OBJECT
public:
    explicit PRINTERDIALOG(gui::Window* oOwner);

    // Every printer of section "devices" as "name,driver,port", in the profile's order.
    static QStringList GETPRINTERS();

    void OKBUTTON();
    void CANCELBUTTON();
    void SETUPBUTTON();
    // The printer entry to report: "" after "Cancela" or the close box.
    const QString& SNEWPRINTER() const { return m_newPrinter; }

protected:
    void done(int result) override;

private:
    void Select();

    QString m_oldEntry;
    QString m_newPrinter;
    bool m_confirmed = false;
};

// Declares PRINTERDIALOG and its buttons' methods.
void DeclarePrinterDialog();

extern const gui::DialogTemplate kPrinterDialog;
