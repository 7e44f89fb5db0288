/*
 * Decides which window answers a named command and runs it there. RouteCommand puts Route under
 * the command guard; Route asks the windows in turn and falls back on CreateAndShow, which
 * CreateWindow also uses, but without a guard of its own. CallOwnerMethod is the narrower way in
 * for controls: it asks one window and never climbs the owner chain.
 */
#include "platform/gui/command_router.h"

#include <QPointer>
#include <QSet>

#include "platform/gui/app.h"
#include "platform/gui/class_registry.h"
#include "platform/gui/command_errors.h"
#include "platform/gui/dialog_window.h"
#include "platform/gui/shell_window.h"
#include "platform/gui/window.h"

namespace gui {

namespace {

bool RunIfPresent(Window& w, const QString& command, const QVariantList& args) {
    if (!w.HasMethod(command)) return false;
    // The method's own result is dropped: true means that it ran, not that it succeeded.
    w.Send(command, args);
    return true;
}

Window* CreateAndShow(const QString& className, Window* owner, const QVariantList& args,
                      bool* created) {
    if (created) *created = false;
    Window* window = ClassRegistry::Instance().Create(className, owner, args);
    if (!window) return nullptr;
    // Set before showing, because a modal dialog also ends in nullptr below; this flag is how
    // Route tells a dialog that ran from a class that could not be created.
    if (created) *created = true;
    auto* dialog = dynamic_cast<DialogWindow*>(window);
    if (dialog && dialog->isModalWindow()) {
        // The window may be destroyed while its modal loop runs; the pointer then turns null and
        // the second delete is skipped.
        QPointer<QWidget> guard(window->widget());
        window->Show();
        if (guard) delete window;
        return nullptr;
    }
    window->Show();
    return window;
}

Routed Route(Window& receiver, const QString& command, const QVariantList& args) {
    if (RunIfPresent(receiver, command, args)) return Routed::kReceiver;

    // Remembers the windows already asked, so an owner chain that loops back ends the search and a
    // main window met on the chain is not asked twice.
    QSet<const Window*> visited{&receiver};
    for (Window* o = receiver.owner(); o && !visited.contains(o); o = o->owner()) {
        visited.insert(o);
        if (RunIfPresent(*o, command, args)) return Routed::kOwner;
    }
    // The chain reached the application object: go on at the main window.
    if (App* app = App::Instance()) {
        ShellWindow* main = app->mainWindow();
        if (main && !visited.contains(main) && RunIfPresent(*main, command, args)) {
            return Routed::kOwner;
        }
    }

    if (!ClassRegistry::Instance().IsCreatable(command)) return Routed::kNothing;
    bool created = false;
    CreateAndShow(command, &receiver, args, &created);
    return created ? Routed::kCreated : Routed::kNothing;
}

}  // namespace

Window* CreateWindow(const QString& className, Window* owner, const QVariantList& args) {
    return CreateAndShow(className, owner, args, nullptr);
}

Routed RouteCommand(Window& receiver, const QString& command, const QVariantList& args) {
    if (command.isEmpty()) return Routed::kNothing;
    // Stays kNothing when the guard catches an exception, even if a method had already run in
    // part.
    Routed routed = Routed::kNothing;
    RunGuarded(command, [&] { routed = Route(receiver, command, args); });
    return routed;
}

QVariant CallOwnerMethod(QWidget* control, const QString& method, const QVariantList& args,
                         bool* called) {
    Window* w = Window::OwnerOf(control);
    if (called) *called = false;
    if (!w || !w->HasMethod(method)) return {};
    // Set before the call, so it is true even when the method throws and the returned QVariant is
    // invalid.
    if (called) *called = true;
    QVariant result;
    RunGuarded(method, [&] { result = w->Send(method, args); });
    return result;
}

bool OwnerHasMethod(QWidget* control, const QString& method) {
    Window* w = Window::OwnerOf(control);
    return w && w->HasMethod(method);
}

}  // namespace gui
