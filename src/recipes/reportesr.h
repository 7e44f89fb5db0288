#pragma once

#include <memory>

#include <QList>

#include "platform/gui/data_dialog.h"
#include "recipes/recipe_reports.h"

class RIGHTSLE;
namespace grid {
class bArrayServer;
class bBrowser;
}  // namespace grid

// "Reportes de Recetas": the recipe reports (recipe_reports.h) in a list, the number of
// diners to scale them to, "&Vista Previa", "&Imprimir" and "&Terminar". Modeless; several
// reports may be run one after another, each with its own report object. The recipe is the
// one captured when the dialog was made.
class REPORTESR : public gui::DataDialog {
    Q_OBJECT
public:
    // Captioned "Reportes de la Receta " and the recipe's name; the diners start at the
    // recipe's portions.
    REPORTESR(gui::Window* oOwner, const RecipeReportSubject& recipe,
              const QList<RecipeReportEntry>& reports = RecipeReportList());
    ~REPORTESR() override;

    // Runs the report of the list's current row: previewed, or printed.
    void PIMPRIME(bool lPreview = false);
    void PVISTAPREVIA() { PIMPRIME(true); }
    void PTERMINAR() { Destroy(); }

    // The diners typed (0 for an empty edit).
    int NCOMENSALES() const;
    void SetNCOMENSALES(int diners);

    grid::bBrowser* BREPORTES() const;
    grid::bArrayServer* OBREPORTES() const { return m_reports.get(); }
    const RecipeReportSubject& recipe() const { return m_recipe; }

private:
    void POSTINIT(const QList<RecipeReportEntry>& reports);

    RecipeReportSubject m_recipe;
    std::unique_ptr<grid::bArrayServer> m_reports;
    RIGHTSLE* m_diners = nullptr;
};

// Declares REPORTESR.
void RegisterRecipeReportClasses();
