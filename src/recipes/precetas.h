#pragma once

#include <memory>
#include <optional>

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include "platform/grid/search_as_you_type.h"
#include "platform/gui/data_window.h"
#include "platform/xbase/db_server.h"
#include "recipes/core/recipe_form.h"
#include "recipes/core/recipe_save.h"
#include "recipes/core/recipe_tables.h"

class BMYBROWSER;
class CALCSLE;
class RIGHTSLE;
namespace gui {
class ComboBox;
}
class QComboBox;
class QLineEdit;
class QWidget;
namespace grid {
class bArrayServer;
class bBrowser;
struct CellEditEvent;
}  // namespace grid

// "Recetas": the list of every recipe with its net weight and nutrients per portion, searched
// by name as the user types, and a form in which one recipe is edited: name, category,
// portions, minutes, cooked state, its ingredient lines and its preparation steps.
// One window at a time (the main window's slot ORECETAS); Close of its system menu is
// greyed, so it ends through "&Terminar" in the list view. The window is created by the
// main window's PRECETAS command only when its three tables open.
class PRECETAS : public gui::DataWindow {
    Q_OBJECT
public:
    PRECETAS(gui::Window* oOwner, RecipeTables tables);
    ~PRECETAS() override;

    // Creates the window when its tables open, else tells which one did not (nullptr).
    static gui::Window* Create(gui::Window* oOwner);

    // ---- Views ----
    void TABLA();
    void FORMA();
    bool LEDICION() const { return m_edicion; }

    // ---- Buttons ----
    void PGUARDAREDITAR();
    void PNUEVO();
    void PDESCARTAR();
    void PTERMINAR();
    void PREPORTES();

    // The search: the list goes to the first recipe whose name is not less than the text.
    QVariant EDITCHANGE(const QVariantList& args);

    // ---- Form ----
    // Loads master record nRecord with its lines and steps (0: a blank recipe). False, with
    // a message naming the table, when the recipe cannot be read; the form is then unchanged.
    bool INICIA(int64_t nRecord);
    // Cell edits of both grids (argument: the grid's CellEditEvent*).
    QVariant CELLEDIT(const QVariantList& args);
    void LIMPIO();
    void VERIFICA1();
    void INSERTA();
    // True when, within each process, the orders of the lines with an ingredient run 1, 2, 3...
    bool VERIFICA() const;
    void PASTE();
    void EDICION(const QVariant& x) { (void)x; }

    // ---- Saving and deleting ----
    // Checks, totals and stores the recipe in the form; false (its message shown, nothing
    // written) when a check fails. The flag is accepted and has no effect.
    bool GUARDAR(bool lFlag = false);
    // Before the window ends (its close box, "Cierra Todas", the end of the program): in the
    // form view the same question as "&Terminar" (an unchanged recipe goes without one);
    // false keeps the window open.
    bool QUERYCLOSE();
    // True when the form differs from what it showed after its last load or save.
    bool FormChanged() const;
    // Deletes the recipe of master record nRecord with its lines, steps and personal record.
    void BORRAR(int64_t nRecord);

    // ---- Fields of the form ----
    QString CBUSCAR() const;
    void SetCBUSCAR(const QString& v);
    QString CNOMBRE() const;
    void SetCNOMBRE(const QString& v);
    // The category number of the combo box's entry; invalid when none is chosen.
    QVariant CATEGORIA() const;
    void SetCATEGORIA(const QVariant& number);
    xbase::Value NPORCION() const;
    void SetNPORCION(double v);
    double NTPREP() const;
    void SetNTPREP(double v);
    double NTCOCC() const;
    void SetNTCOCC(double v);
    QString COCINADO() const;
    void SetCOCINADO(const QString& v);

    // ---- State ----
    qint64 NNUMRECETA = 0;
    bool LMODIFICADO = false;
    int64_t NREGISTRO = 0;
    // The master record as loaded or last saved: a save refuses when another user changed it.
    RecordStamp m_loaded;
    xbase::DbServer* ORECETASMASTER() const { return m_tables.master.get(); }
    xbase::DbServer* ORECETASDETALLE() const { return m_tables.lines.get(); }
    xbase::DbServer* ORECETASPROC() const { return m_tables.steps.get(); }

    // ---- Controls ----
    BMYBROWSER* OBROWSER() const;
    grid::bBrowser* DBINGRED() const;
    grid::bBrowser* DBPROCEDIMIENTO() const;
    // The rows of the two grids as they stand (open edits written first).
    RecipeRows IngredientRows() const;
    RecipeRows StepRows() const;

private:
    void BuildList();
    void BindGrids(RecipeRows ingredients, RecipeRows steps);
    void FillCategories();
    void ShowForm(bool on);
    void Relabel(const char* button, const QString& text);
    void EditEnded(grid::CellEditEvent& event);
    void EditStarting(grid::CellEditEvent& event);
    bool HasCurrentRecipe() const;
    // True when the list stands on a recipe; otherwise says that there is none to `action`
    // (and, with `startWith`, which button starts one).
    bool NeedsCurrentRecipe(const QString& action, const QString& startWith = QString());
    void AskAndDelete();
    void EndWindow();
    QLineEdit* Edit(const char* name) const;
    QComboBox* Combo(const char* name) const;
    CALCSLE* PortionsEdit() const;
    RIGHTSLE* Minutes(const char* name) const;
    gui::ComboBox* Categories() const;
    // The servers a save or deletion works on; none, with a message, without the catalogue.
    std::optional<RecipeStore> Store() const;
    // What the form holds, as a save takes it.
    RecipeDraft FormDraft() const;
    // Leaving the form ("&Terminar", "&Nueva", "&Descartar", the window's end): nothing to
    // ask in the list view or when the form is unchanged; else save, drop or stay
    // (MayDropEdits). True when the form may be left.
    bool MayLeaveForm();

    RecipeTables m_tables;
    std::unique_ptr<grid::bArrayServer> m_ingredTable;
    std::unique_ptr<grid::bArrayServer> m_stepTable;
    QPointer<QWidget> m_lastEditor;  // OULTIMOEDITOR
    std::unique_ptr<grid::FoldedSearch> m_search;
    bool m_edicion = false;
    RecipeDraft m_shown;  // the form as loaded or last saved
};
