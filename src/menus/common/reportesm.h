#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QVariantList>

#include "menus/purchase_lists/purchase_list.h"
#include "shell/report_grid_dialog.h"

namespace xbase {
class DbServer;
}

// "Reportes de Menús": the diners of each meal type, confirmed or changed before a menu or
// weekly report that depends on them. The dialog edits a copy of the diners read from
// "TlComidas.DBF" when it opens; "&Continuar" writes them back into the table (under a lock of
// the whole table) and ends the dialog accepted, "C&ancelar" ends it and changes nothing.
// Modal.
class REPORTESM : public ReportGridDialog {
    Q_OBJECT
public:
    // `comidas`: the owner's server of "TlComidas.DBF" (not owned), read now and written by
    // "&Continuar".
    REPORTESM(gui::Window* oOwner, xbase::DbServer& comidas);

    // The grid's cell-edit event: an ended edit of the diners column takes the typed number
    // (DinersFromText), and any ended edit counts as an edit of the diners.
    QVariant CELLEDIT(const QVariantList& args);
    // Writes the edited diners into the table and ends the dialog accepted; when the table
    // cannot be locked or written the user is told and the dialog ends as cancelled.
    void PCONTINUAR();
    void PCANCELAR();

    bool Accepted() const { return m_accepted; }
    // True once a diners cell was edited, whatever the dialog's end.
    bool Edited() const { return m_edited; }
    // The diners as the grid holds them.
    std::vector<MealDiners> Diners() const;

private:
    void EndOpenEdit();

    xbase::DbServer& m_comidas;
    std::vector<MealDiners> m_meals;
    bool m_accepted = false;
    bool m_edited = false;
};

// Shows the diners dialog for `owner` over `comidas`. The confirmed diners, or nullopt when the
// user cancelled (or the table could not be written); `edited` tells whether a diners cell
// was edited either way.
std::optional<std::vector<MealDiners>> AskMealDiners(gui::Window* owner,
                                                     xbase::DbServer& comidas, bool* edited);

// Declares REPORTESM.
void RegisterDinersDialogClass();
