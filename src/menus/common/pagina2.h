#pragma once

#include <vector>

#include <QPointer>
#include <QString>

#include "menus/purchase_lists/purchase_list.h"
#include "platform/gui/data_window.h"

class STANDARDSHELLWINDOW;
namespace xbase {
class DbServer;
}

// A data window with two views on one form, switched by showing and hiding controls: the
// list view (the list grid BRTABLA and its buttons NUEVO and SELECCIONA) and the edit view
// (every other switched control). The base of the menu and weekly-programme windows, which
// share through it the switching of the views, the question when a saved item's name is
// changed, the save before a print with the diners asked for it, and the terminate button.
// Each fills AMISCONTROLES once its controls exist, extends FORMA and TABLA, and opens in the
// list view.
class PAGINA2 : public gui::DataWindow {
    Q_OBJECT
public:
    // What the shared parts call the window's things.
    struct Naming {
        QString nameControl;     // the name edit
        QString caption;         // the window's caption in the list view
        QString renameQuestion;  // the question when a saved item's name is changed
        QString renameTitle;     // and its title
        // The main window's slot that keeps the one window of this kind.
        QPointer<QWidget> STANDARDSHELLWINDOW::*slot = nullptr;
    };

    PAGINA2(gui::Window* oOwner, const gui::DialogTemplate* form, Naming naming);

    // True when a control of this name belongs to the list view: its upper-cased name occurs
    // anywhere in "OCCNUEVO/OCCSELECCIONA/ODCBRTABLA" (a piece of text, not a word).
    static bool IsListViewName(const QString& name);

    // The edit view: hides the window, shows every switched control but the list view's,
    // LFORMA := true, shows the window again; the list's grid and buttons hidden, the print
    // buttons shown, and the rename question may be asked again.
    virtual void FORMA();
    // The list view: shows the list view's controls and hides the others; LFORMA := false;
    // the list's grid, buttons and the terminate button shown, the print buttons hidden.
    virtual void TABLA();
    // Switches to the edit view through the derived window's FORMA.
    virtual void NUEVO();
    // The print buttons PVISTAPREVIA and PIMPRIME, shown or hidden.
    void MUESTRABOTONES();
    void ESCONDEBOTONES();

    // Saves the open item when it has changes; true when it stands saved. The window's own.
    virtual bool PBGUARDAR() { return true; }
    // "&Guardar" as pressed: PBGUARDAR, and a word when it found nothing changed to write.
    bool SaveButton();
    // Ends the cell edit still open in the edit view's grid, so it counts as typed.
    virtual void REPASA() {}
    // Edit view: goes back to the list, once a changed item has been saved or dropped at the
    // question every window asks of its unsaved edits (a refused save or "Cancelar" stays in
    // the edit view with what was typed). List view: frees the main window's slot and ends
    // the window.
    void PBCANCELAR();
    // Before the window ends (the end of the program, "Cierra Todas"): the same question for
    // a changed item in the edit view; false keeps the window.
    bool QUERYCLOSE();

    // A change of the item: LMODIFICADO := true.
    virtual void MarkModified();

    const std::vector<QPointer<QWidget>>& ACONTROLES() const { return AMISCONTROLES; }
    bool LFORMA = false;
    bool LMODIFICADO = false;
    bool LYAPREGUNTO = false;
    std::vector<MealDiners> ACOMENSALES;

protected:
    // The rename question: when the name edit gains or loses the focus in the edit view of a
    // saved item (`saved`) whose name differs from `previousName`, asked once per visit of
    // the edit view. Yes keeps the new name (the item is changed and the name becomes
    // `previousName`); No puts `previousName` back into the edit.
    void RenameQuestion(bool saved, QString& previousName);

    // Before a print: a changed item is saved first; false when that save failed.
    bool SaveBeforePrint();
    // The diners of a print: with `ask`, the diners dialog over `comidas` (an edited diners
    // cell marks the item changed, whether or not the print goes on; false on a cancel); then
    // ACOMENSALES is read again from `comidas` (kept when the table gives none).
    bool DinersForPrint(xbase::DbServer& comidas, bool ask);

    // What PBGUARDAR answers when the item has no changes: true, noting that nothing was
    // written, which the save button then tells.
    bool NothingToSave();

    // The controls the switches touch, in switching order.
    std::vector<QPointer<QWidget>> AMISCONTROLES;

private:
    // Leaving the edit view: nothing to ask in the list view or without changes; else save,
    // drop (the item counts as unchanged) or stay. True when it may be left.
    bool MayLeaveForm();
    void ShowControls(std::initializer_list<const char*> names, bool show);

    Naming m_naming;
    bool m_wroteNothing = false;
};
