/*
 * Reports text and focus changes of watched edits to the window that holds them, by calling a
 * method of a fixed name if its class has one. WatchEdit marks an edit and connects its signals,
 * Raise builds the event, and SendWindowEvent makes the guarded call, which the tab control uses
 * too. Event objects live on the stack of the sender, so handlers must not keep the pointer.
 */
#include "platform/gui/window_events.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

#include "platform/gui/command_errors.h"
#include "platform/gui/window.h"

namespace gui {

namespace {

constexpr char kWatched[] = "tvWatchedEdit";

QString EditText(const QWidget* edit) {
    if (auto* line = qobject_cast<const QLineEdit*>(edit)) return line->text();
    if (auto* memo = qobject_cast<const QPlainTextEdit*>(edit)) return memo->toPlainText();
    return {};
}

void Raise(QWidget* edit, EditEvent::Kind kind, bool gotFocus) {
    Window* window = EventOwnerOf(edit);
    if (!window) return;
    const QString method = kind == EditEvent::kChange ? QStringLiteral("EDITCHANGE")
                                                      : QStringLiteral("EDITFOCUSCHANGE");
    // EDITCHANGE can come with each keystroke, so windows without the method are left before an
    // event is built.
    if (!window->HasMethod(method)) return;
    EditEvent event;
    event.kind = kind;
    event.Control = edit;
    event.GotFocus = gotFocus;
    (void)SendWindowEvent(window, method,
                          {QVariant::fromValue<const EditEvent*>(&event),
                           QVariant::fromValue<QObject*>(edit)});
}

// One watcher of the application's focus changes for all watched edits: it runs after the
// edits have handled their focus events, as the edit's own notification would.
void WatchFocusChanges() {
    // The watcher belongs to the application object and goes with it; the guarded pointer then
    // reads null, so a new one can be made.
    static QPointer<QObject> watcher;
    if (watcher || !qApp) return;
    watcher = new QObject(qApp);
    QObject::connect(qApp, &QApplication::focusChanged, watcher,
                     [](QWidget* old, QWidget* now) {
                         // The handler for the edit losing focus runs first and may delete the
                         // widget gaining it, hence the guarded pointer.
                         QPointer<QWidget> next(now);
                         if (old && old != now && IsWatchedEdit(old)) {
                             Raise(old, EditEvent::kFocusChange, false);
                         }
                         if (next && next != old && IsWatchedEdit(next)) {
                             Raise(next, EditEvent::kFocusChange, true);
                         }
                     });
}

}  // namespace

QString EditEvent::Name() const { return Control ? Control->objectName() : QString(); }

QString EditEvent::Text() const { return EditText(Control); }

const EditEvent* EditEvent::From(const QVariantList& args) {
    for (const QVariant& a : args) {
        if (a.metaType() == QMetaType::fromType<const EditEvent*>()) {
            return a.value<const EditEvent*>();
        }
    }
    return nullptr;
}

void WatchEdit(QWidget* edit) {
    if (!edit || IsWatchedEdit(edit)) return;
    edit->setProperty(kWatched, true);
    WatchFocusChanges();
    // textChanged also fires when the program sets a different text, not just on typing. Other
    // kinds of widget get focus events only, and their Text() is empty.
    if (auto* line = qobject_cast<QLineEdit*>(edit)) {
        QObject::connect(line, &QLineEdit::textChanged, line,
                         [line] { Raise(line, EditEvent::kChange, false); });
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(edit)) {
        QObject::connect(memo, &QPlainTextEdit::textChanged, memo,
                         [memo] { Raise(memo, EditEvent::kChange, false); });
    }
}

bool IsWatchedEdit(const QWidget* edit) {
    return edit && edit->property(kWatched).toBool();
}

Window* EventOwnerOf(const QWidget* control) {
    for (QWidget* w = control ? control->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (Window* win = Window::Of(w)) return win;
        // A control inside an item view, such as a cell editor, has no event owner, so its events
        // do not reach the window around the view.
        if (qobject_cast<QAbstractItemView*>(w)) return nullptr;
    }
    return nullptr;
}

QVariant SendWindowEvent(Window* window, const QString& method, const QVariantList& args,
                         bool* handled) {
    if (handled) *handled = false;
    if (!window || !window->HasMethod(method)) return {};
    // Stays true when the method throws; the result is then invalid, so a failing
    // TABSELECTIONCHANGING does not refuse the switch, whereas a failing QUERYCLOSE does refuse
    // the close.
    if (handled) *handled = true;
    QVariant result;
    RunGuarded(method, [&] { result = window->Send(method, args); });
    return result;
}

}  // namespace gui
