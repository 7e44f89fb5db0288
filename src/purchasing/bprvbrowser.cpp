/*
 * Runs the base grid's double-click handling first, then sends PEDITAR to the owning window, if
 * there is one, whatever the base answered.
 */
#include "purchasing/bprvbrowser.h"

#include "platform/gui/window.h"

bool BPRVBROWSER::CELLDOUBLECLICK() {
    const bool answer = grid::bBrowser::CELLDOUBLECLICK();
    if (gui::Window* owner = gui::Window::OwnerOf(this)) owner->Send(QStringLiteral("PEDITAR"));
    return answer;
}
