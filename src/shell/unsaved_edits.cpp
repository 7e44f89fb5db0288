/*
 * Puts the yes, no or cancel question about unsaved edits and turns the answer into whether the
 * window may be left.
 */
#include "shell/unsaved_edits.h"

#include "platform/gui/window.h"
#include "platform/notify/notifier.h"

QString SaveEditsQuestion() { return QStringLiteral(u"¿Desea guardar las Modificaciones? "); }

bool MayDropEdits(gui::Window& window, const QString& title, const std::function<bool()>& save) {
    // A hidden window is not made to appear just for the question.
    if (window.IsVisible()) window.Show();
    switch (notify::CurrentNotifier().Show(SaveEditsQuestion(), title, notify::Icon::kQuestion,
                                           notify::Buttons::kYesNoCancel)) {
        case notify::Answer::kYes:
            return save();
        case notify::Answer::kNo:
            return true;
        default:
            return false;
    }
}
