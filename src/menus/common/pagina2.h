#pragma once

#include <vector>

#include <QPointer>
#include <QString>

#include "platform/gui/data_window.h"

// A data window with two views on one form, switched by showing and hiding controls: the
// list view (the list grid BRTABLA and its buttons NUEVO and SELECCIONA) and the edit view
// (every other switched control). The base of the menu and weekly-programme windows: each
// fills AMISCONTROLES once its controls exist, extends FORMA and TABLA, and opens in the list
// view.
class PAGINA2 : public gui::DataWindow {
    Q_OBJECT
public:
    explicit PAGINA2(gui::Window* oOwner, const gui::DialogTemplate* form = nullptr);

    // True when a control of this name belongs to the list view: its upper-cased name occurs
    // anywhere in "OCCNUEVO/OCCSELECCIONA/ODCBRTABLA" (a piece of text, not a word).
    static bool IsListViewName(const QString& name);

    // The edit view: hides the window, shows every switched control but the list view's,
    // LFORMA := true, shows the window again.
    virtual void FORMA();
    // The list view: shows the list view's controls and hides the others; LFORMA := false.
    virtual void TABLA();
    // Switches to the edit view through the derived window's FORMA.
    virtual void NUEVO();

    const std::vector<QPointer<QWidget>>& ACONTROLES() const { return AMISCONTROLES; }
    bool LFORMA = false;

protected:
    // The controls the switches touch, in switching order.
    std::vector<QPointer<QWidget>> AMISCONTROLES;
};
