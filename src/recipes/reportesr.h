#pragma once

#include <QList>

#include "recipes/recipe_reports.h"
#include "shell/report_grid_dialog.h"

class RIGHTSLE;

// "Reportes de Recetas": the recipe reports (recipe_reports.h) in a list, the number of
// diners to scale them to, "&Vista Previa", "&Imprimir" and "&Terminar". Modeless; several
// reports may be run one after another, each with its own report object. The recipe is the
// one captured when the dialog was made.
class REPORTESR : public ReportGridDialog {
    Q_OBJECT
public:
    // Captioned "Reportes de la Receta " and the recipe's name; the diners start at the
    // recipe's portions.
    REPORTESR(gui::Window* oOwner, const RecipeReportSubject& recipe,
              const QList<RecipeReportEntry>& reports = RecipeReportList());

    // Runs the report of the list's current row: previewed, or printed.
    void PIMPRIME(bool lPreview = false);
    void PVISTAPREVIA() { PIMPRIME(true); }
    void PTERMINAR() { Destroy(); }

    // The diners typed (0 for an empty edit).
    int NCOMENSALES() const;
    void SetNCOMENSALES(int diners);

    const RecipeReportSubject& recipe() const { return m_recipe; }

private:
    RecipeReportSubject m_recipe;
    RIGHTSLE* m_diners = nullptr;
};

// Declares REPORTESR.
void RegisterRecipeReportClasses();
