#include "platform/gui/command_router.h"

#include <QPointer>
#include <QSet>

#include "platform/gui/app.h"
#include "platform/gui/class_registry.h"
#include "platform/gui/dialog_window.h"
#include "platform/gui/shell_window.h"
#include "platform/gui/window.h"

namespace gui {

namespace {

bool RunIfPresent(Window& w, const QString& command) {
    bool found = false;
    w.Send(command, {}, &found);
    return found;
}

}  // namespace

Routed RouteCommand(Window& receiver, const QString& command) {
    if (command.isEmpty()) return Routed::kNothing;
    if (RunIfPresent(receiver, command)) return Routed::kReceiver;

    QSet<const Window*> visited{&receiver};
    for (Window* o = receiver.owner(); o && !visited.contains(o); o = o->owner()) {
        visited.insert(o);
        if (RunIfPresent(*o, command)) return Routed::kOwner;
    }
    // The chain reached the application object: go on at the main window.
    if (App* app = App::Instance()) {
        ShellWindow* main = app->mainWindow();
        if (main && !visited.contains(main) && RunIfPresent(*main, command)) {
            return Routed::kOwner;
        }
    }

    ClassRegistry& registry = ClassRegistry::Instance();
    if (!registry.IsCreatable(command)) return Routed::kNothing;
    Window* created = registry.Create(command, &receiver);
    if (!created) return Routed::kNothing;
    auto* dialog = dynamic_cast<DialogWindow*>(created);
    if (dialog && dialog->isModalWindow()) {
        QPointer<QWidget> guard(created->widget());
        created->Show();
        if (guard) delete created;
    } else {
        created->Show();
    }
    return Routed::kCreated;
}

QVariant CallOwnerMethod(QWidget* control, const QString& method, const QVariantList& args,
                         bool* called) {
    Window* w = Window::OwnerOf(control);
    if (called) *called = false;
    if (!w) return {};
    return w->Send(method, args, called);
}

bool OwnerHasMethod(QWidget* control, const QString& method) {
    Window* w = Window::OwnerOf(control);
    return w && w->HasMethod(method);
}

}  // namespace gui
