#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QPointer>
#include <QString>

#include "platform/gui/dialog_template.h"
#include "platform/gui/dialog_window.h"
#include "reports/catalogue_run.h"
#include "reports/report_catalogue.h"

class MIVENTANA;

// "Selección de Reportes": the descriptions of the report catalogue "REPORTES.DBF", sorted,
// each with its report file name behind it. "&Seleccionar" runs the chosen entry: its report
// file from the folder of the setting "Tablas" (inside the data folder), its variables asked
// in a variable window, its filters and the destination dialog; "&Terminar" ends the window.
// Modeless; the main window's command REPORTES creates one each time.
class SELREPORTE : public gui::DialogWindow {
    Q_OBJECT
public:
    // `tablas` is the "Tablas" setting the report folder comes from.
    SELREPORTE(gui::Window* oOwner, const QString& tablas);
    ~SELREPORTE() override;

    // The catalogue rows read when the window opened, in record order.
    const std::vector<CatalogueRow>& AREPORTES() const { return m_rows; }

    // "&Seleccionar": runs the chosen entry (nothing when none is chosen).
    void PBIMPRIME();
    // "&Terminar".
    void PBSALIDA();
    // Runs the entry whose file name is `name`: looked up in the catalogue as it is now; a
    // refused file name, folder or table list is told, naming it.
    virtual void PREPROCESO(const QString& name);
    // Asks for the destination, hands the values (none: the run asks for nothing) to the
    // engine and outputs; the busy pointer comes back at the end.
    void GENREPO(CatalogueRun& run, const std::optional<std::vector<xbase::Value>>& values);
    // The engine's end-of-run notice: the report is closed.
    void RPREPORTENDED(report::RpReport* report);

    // The variable window of the latest pick (null when none is open).
    MIVENTANA* variableWindow() const;

private:
    std::vector<CatalogueRow> m_rows;
    QString m_tablas;
    std::unique_ptr<CatalogueRun> m_run;  // the latest run without variables
    QPointer<MIVENTANA> m_variableWindow;
};

// The class the main window creates: an entry whose file name begins with "#" runs nothing.
class SELREPORTE1 : public SELREPORTE {
    Q_OBJECT
public:
    explicit SELREPORTE1(gui::Window* oOwner);
    void PREPROCESO(const QString& name) override;
};

// Declares SELREPORTE, SELREPORTE1 (creatable by name) and their methods.
void DeclareSelReporte();

extern const gui::DialogTemplate kReportes;
