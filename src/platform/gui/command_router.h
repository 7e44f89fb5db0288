#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

class QWidget;

namespace gui {

class Window;

// How a command was answered.
enum class Routed {
    kReceiver,  // the receiving window's own method ran
    kOwner,     // a method of a window up the owner chain (or of the main window) ran
    kCreated,   // a new window of the command's class was created, owned by the receiver
    kNothing,   // nothing answers the command
};

// Runs command `command` received by `receiver` (the window whose menu, accelerator, toolbar
// or push button carries it):
//   1. the receiver's method of that name;
//   2. else the method of its owner, and so on up the owner chain; when the chain reaches the
//      application object it goes on at the application's main window (so that commands of a
//      window owned by the application still reach the main window's methods);
//   3. else a new window of the registered class of that name, owned by the receiver, shown
//      (a modal dialog is deleted once its modal loop ends);
//   4. else nothing.
// `args` go to the method that runs, or to the new window's INIT after its owner (see
// ClassDeclaration::Creatable). The command runs under the command guard
// (command_errors.h): an exception it throws is shown and logged by the program's handler and
// ends the command only.
Routed RouteCommand(Window& receiver, const QString& command, const QVariantList& args = {});

// Creates a window of the registered class `className` owned by `owner` with `args` and
// shows it, as step 3 of the routing does; nullptr when no such creatable class exists. A
// modal dialog is shown, deleted once its loop ends, and nullptr returned.
Window* CreateWindow(const QString& className, Window* owner, const QVariantList& args = {});

// Calls `method` on the window that holds `control` (its owner window), only when that window
// has the method; `*called` tells whether it ran. For controls that notify their window; runs
// under the command guard.
QVariant CallOwnerMethod(QWidget* control, const QString& method, const QVariantList& args = {},
                         bool* called = nullptr);
// True when the window that holds `control` has `method`.
bool OwnerHasMethod(QWidget* control, const QString& method);

}  // namespace gui
