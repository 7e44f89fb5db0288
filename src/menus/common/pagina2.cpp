#include "menus/common/pagina2.h"

PAGINA2::PAGINA2(gui::Window* oOwner, const gui::DialogTemplate* form)
    : gui::DataWindow(oOwner, form) {}

bool PAGINA2::IsListViewName(const QString& name) {
    return QStringLiteral("OCCNUEVO/OCCSELECCIONA/ODCBRTABLA").contains(name.toUpper());
}

void PAGINA2::FORMA() {
    Hide();
    for (const QPointer<QWidget>& control : AMISCONTROLES) {
        if (control) control->setVisible(!IsListViewName(control->objectName()));
    }
    LFORMA = true;
    Show();
}

void PAGINA2::TABLA() {
    for (const QPointer<QWidget>& control : AMISCONTROLES) {
        if (control) control->setVisible(IsListViewName(control->objectName()));
    }
    LFORMA = false;
}

void PAGINA2::NUEVO() { FORMA(); }
