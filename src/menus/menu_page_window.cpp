/*
 * Lays out a page from its template and turns Qt's show events into EXPOSE calls.
 */
#include "menus/menu_page_window.h"

#include <QShowEvent>

#include "platform/gui/dialog_template.h"

MenuPageWindow::MenuPageWindow(gui::Window* oOwner, const gui::DialogTemplate& form)
    : QWidget(nullptr), gui::Window(this, oOwner) {
    UseTemplate(form);
}

void MenuPageWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, not from a page change, and are passed
    // over.
    if (!event->spontaneous()) EXPOSE();
}
