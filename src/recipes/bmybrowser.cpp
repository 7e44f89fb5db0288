/*
 * Runs the grid's own double-click handling first, then calls PGUARDAREDITAR on the owner by name;
 * its answer is dropped and the inherited result returned.
 */
#include "recipes/bmybrowser.h"

#include "platform/gui/class_registry.h"
#include "platform/gui/command_router.h"
#include "platform/gui/window.h"

BMYBROWSER::BMYBROWSER(QWidget* parent) : grid::bBrowser(parent) {}

bool BMYBROWSER::CELLDOUBLECLICK() {
    const bool inherited = grid::bBrowser::CELLDOUBLECLICK();
    (void)gui::CallOwnerMethod(this, QStringLiteral("PGUARDAREDITAR"), {});
    return inherited;
}

