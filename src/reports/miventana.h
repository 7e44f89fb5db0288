#pragma once

#include <memory>
#include <vector>

#include <QPointer>

#include "platform/gui/data_dialog.h"
#include "reports/catalogue_run.h"

class SELREPORTE;

// The variable window of a catalogue run: built from the entry's variables, a prompt and an
// edit per variable (its initial text, its picture) and "&Aceptar" and "&Cancela", 400 wide
// and 25 x (max(2, n) + 1) + 35 high, captioned with the entry's description. Modeless. It
// holds its own run, so an older window's "&Aceptar" still runs its own entry.
class MIVENTANA : public gui::DataDialog {
    Q_OBJECT
public:
    MIVENTANA(gui::Window* oOwner, SELREPORTE* selector, std::unique_ptr<CatalogueRun> run);
    ~MIVENTANA() override;

    // The values of the edits, one per variable: a number for "N", a date for "D", else text.
    std::vector<xbase::Value> Values() const;
    // Runs the report with the values; the window ends.
    void BTNACEPTAR();
    void BTNCANCELA();

    CatalogueRun& run() const { return *m_run; }

private:
    QPointer<SELREPORTE> m_selector;
    std::unique_ptr<CatalogueRun> m_run;
};

// Declares MIVENTANA and its buttons' methods.
void DeclareMiVentana();
