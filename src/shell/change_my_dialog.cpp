/*
 * Disables the chosen system commands of a window; a false flag leaves its command as it stands
 * and does not enable it again.
 */
#include "shell/change_my_dialog.h"

#include "platform/gui/window.h"

void CHANGEMYDIALOG(gui::Window* oWindow, bool lNoClose, bool lNoMinimise, bool lNoMaximise) {
    if (!oWindow) return;
    if (lNoMinimise) oWindow->SetSystemCommandEnabled(gui::SystemCommand::kMinimise, false);
    if (lNoMaximise) oWindow->SetSystemCommandEnabled(gui::SystemCommand::kMaximise, false);
    if (lNoClose) oWindow->SetSystemCommandEnabled(gui::SystemCommand::kClose, false);
}
