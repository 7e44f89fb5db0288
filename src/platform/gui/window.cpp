/*
 * Adds to a Qt widget what the program expects of a window: methods called by name, a logical
 * owner, lower-left coordinates, a guarded way to close, and access to controls by name. Two
 * widgets matter throughout: m_self holds the content, while frame() is what is shown, moved and
 * closed, and they may be the same. Destroy sets m_forcedClose before closing, which makes
 * MayClose skip the greyed state and QueryClose. RunEnd uses m_ended so that OnEnd runs once
 * whichever way the window goes.
 */
#include "platform/gui/window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMetaProperty>
#include <QPushButton>
#include <QScreen>

#include "platform/gui/app.h"
#include "platform/gui/class_registry.h"
#include "platform/gui/command_errors.h"
#include "platform/gui/command_router.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/menu.h"
#include "platform/gui/shell_window.h"
#include "platform/gui/tab_control.h"

namespace gui {

// The owner is kept as a guarded pointer to its widget, which clears itself when that widget is
// deleted; owner() casts it back to a Window on each call.
Window::Window(QWidget* self, Window* owner)
    : m_self(self), m_owner(owner ? owner->widget() : nullptr) {}

Window::~Window() = default;

Window* Window::owner() const { return Of(m_owner.data()); }

QString Window::className() const {
    QString name = ClassRegistry::Instance().NameOf(std::type_index(typeid(*this)));
    return name.isEmpty() ? PlatformClassName() : name;
}

bool Window::HasMethod(const QString& method) const {
    return ClassRegistry::Instance().FindMethod(className(), method) != nullptr;
}

QVariant Window::Send(const QString& method, const QVariantList& args, bool* found) {
    const MethodFn* fn = ClassRegistry::Instance().FindMethod(className(), method);
    // Set from the lookup, before the call, because an invalid result alone cannot tell a missing
    // method from one that returned nothing.
    if (found) *found = fn != nullptr;
    if (!fn) return {};
    // Copy: the method may re-declare methods or destroy this window.
    MethodFn call = *fn;
    return call(*this, args);
}

void Window::Show() {
    QWidget* f = frame();
    f->show();
    f->raise();
    m_self->show();
    m_self->activateWindow();
}

void Window::Hide() { frame()->hide(); }

void Window::Destroy() {
    QWidget* f = frame();
    // A dialog owned by this window runs its own event loop: deleting the window now would
    // delete the dialog under it. The window ends once that dialog is gone.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != f) {
        // Only a modal dialog below this frame delays the end; an unrelated one does not. The
        // queued connection runs Destroy again from the event loop, after the dialog's destructor
        // has finished, and having `f` as its context drops the call if the frame is deleted
        // first.
        for (QWidget* w = modal->parentWidget(); w; w = w->parentWidget()) {
            if (w != f) continue;
            QObject::connect(modal, &QObject::destroyed, f, [this] { Destroy(); },
                             Qt::QueuedConnection);
            return;
        }
    }
    m_forcedClose = true;
    f->setAttribute(Qt::WA_DeleteOnClose, true);
    f->close();
}

bool Window::IsVisible() const { return frame()->isVisible(); }

QString Window::Caption() const { return m_self->windowTitle(); }

void Window::SetCaption(const QString& caption) {
    m_self->setWindowTitle(caption);
    if (frame() != m_self) frame()->setWindowTitle(caption);
}

namespace {

// The reference rectangle of origins, in the coordinates in which frame() is placed.
QRect ReferenceRect(const Window& w) {
    // A frame inside a parent is placed in that parent's coordinates, starting at (0, 0). A
    // top-level frame is placed in global ones, so its owner's area is mapped to the screen.
    QWidget* f = w.frame();
    if (f->parentWidget() && !f->isWindow()) return f->parentWidget()->rect();
    if (Window* o = w.owner()) {
        QWidget* ow = o->widget();
        return QRect(ow->mapToGlobal(QPoint(0, 0)), ow->size());
    }
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect(0, 0, 0, 0);
}

}  // namespace

QPoint Window::Origin() const {
    const QRect ref = ReferenceRect(*this);
    const QRect g = frame()->frameGeometry();
    // Turns Qt's top-left, downward y into a lower-left, upward one. In a 600-high area at y 0, a
    // frame at y 100 with height 200 has origin y 600 - 300 = 300. QRect::bottom() would be off by
    // one pixel here.
    return QPoint(g.x() - ref.x(), ref.y() + ref.height() - (g.y() + g.height()));
}

void Window::SetOrigin(QPoint origin) {
    const QRect ref = ReferenceRect(*this);
    const QRect g = frame()->frameGeometry();
    // The inverse of Origin: for the same frame, 600 - 300 - 200 gives back y 100.
    frame()->move(ref.x() + origin.x(), ref.y() + ref.height() - origin.y() - g.height());
}

QSize Window::Size() const { return frame()->frameGeometry().size(); }

void Window::SetSize(QSize size) {
    QWidget* f = frame();
    // resize() takes the size without the window decoration, so the decoration is subtracted
    // first. With 16 x 39 of it, asking for 500 x 400 resizes the widget to 484 x 361.
    const QSize extra = f->frameGeometry().size() - f->geometry().size();
    f->resize(size - extra);
}

void Window::SetMenu(std::unique_ptr<Menu> menu) {
    m_menu = std::move(menu);
    if (m_menu) m_menu->AttachTo(this);
    if (ShellWindow* shell = ShellWindow::Of(this)) shell->UpdateMenus();
}

void Window::SetSystemCommandEnabled(SystemCommand command, bool enabled) {
    switch (command) {
        case SystemCommand::kClose: m_noClose = !enabled; break;
        case SystemCommand::kMinimise:
            m_noMinimise = !enabled;
            if (!enabled) m_style &= ~kMinimizeBox;
            break;
        case SystemCommand::kMaximise:
            m_noMaximise = !enabled;
            if (!enabled) m_style &= ~kMaximizeBox;
            break;
    }
    ApplyFrameFlags();
}

bool Window::IsSystemCommandEnabled(SystemCommand command) const {
    switch (command) {
        case SystemCommand::kClose: return !m_noClose;
        case SystemCommand::kMinimise: return !m_noMinimise;
        case SystemCommand::kMaximise: return !m_noMaximise;
    }
    return true;
}

bool Window::QueryClose() {
    const QString method = QStringLiteral("QUERYCLOSE");
    if (!HasMethod(method)) return true;
    QVariant answer;
    if (!RunGuarded(method, [&] { answer = Send(method, {}); })) return false;
    // Only a real boolean FALSE refuses; an invalid answer or a number such as 0 lets the close go
    // on.
    return answer.metaType().id() != QMetaType::Bool || answer.toBool();
}

void Window::RunEnd() {
    if (m_ended) return;
    // Set before anything runs, so an end method that closes this window again does not start a
    // second end.
    m_ended = true;
    // Pages first: their end may still need this window.
    const QList<TabControl*> tabs = m_self->findChildren<TabControl*>();
    for (TabControl* t : tabs) t->EndPages();
    RunGuarded(QStringLiteral("END"), [this] { OnEnd(); });
}

bool Window::MayClose() {
    if (m_forcedClose) return true;
    if (m_noClose) return false;
    return QueryClose();
}

void Window::SetStyleWord(quint32 style) {
    m_style = style;
    ApplyFrameFlags();
}

void Window::ApplyFrameFlags() {
    QWidget* f = frame();
    if (!f->isWindow()) return;
    Qt::WindowFlags flags = f->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint;
    flags.setFlag(Qt::WindowMinimizeButtonHint, (m_style & kMinimizeBox) != 0);
    flags.setFlag(Qt::WindowMaximizeButtonHint, (m_style & kMaximizeBox) != 0);
    flags.setFlag(Qt::WindowCloseButtonHint, !m_noClose);
    // setWindowFlags hides a visible widget, so it is called only when the flags really differ,
    // and the window is shown again afterwards.
    if (flags != f->windowFlags()) {
        const bool visible = f->isVisible();
        f->setWindowFlags(flags);
        if (visible) f->show();
    }
}

std::vector<QWidget*> Window::UseTemplate(const DialogTemplate& t) {
    std::vector<QWidget*> controls = BuildTemplate(t, m_self);
    if (t.caption) SetCaption(QString::fromUtf8(t.caption));
    for (QWidget* c : controls) {
        if (auto* b = qobject_cast<QPushButton*>(c)) ConnectPushButton(b);
    }
    return controls;
}

void Window::ConnectPushButton(QAbstractButton* button) {
    // The window is resolved at the time of the click, and so is the button's name: a button
    // renamed later routes its new command, and one without a name routes nothing.
    QPointer<QWidget> self(m_self);
    QObject::connect(button, &QAbstractButton::clicked, m_self, [self, button] {
        Window* w = Of(self.data());
        if (w && !button->objectName().isEmpty()) RouteCommand(*w, button->objectName());
    });
}

QWidget* Window::Control(const QString& name) const {
    if (name.isEmpty()) return nullptr;
    // An exact match wins over one that differs in case; among the latter the first child found is
    // taken.
    if (auto* w = m_self->findChild<QWidget*>(name)) return w;
    const QList<QWidget*> all = m_self->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0) return w;
    }
    return nullptr;
}

namespace {

// The USER property comes first, so a button's value is its checked state and not its text. Labels
// have none and fall back to "text"; a widget with neither yields an invalid property, which
// callers must test.
QMetaProperty ValueProperty(const QWidget* control) {
    QMetaProperty p = control->metaObject()->userProperty();
    if (p.isValid()) return p;
    const int i = control->metaObject()->indexOfProperty("text");
    return i >= 0 ? control->metaObject()->property(i) : QMetaProperty();
}

}  // namespace

QVariant Window::ControlValue(const QString& name) const {
    const QWidget* c = Control(name);
    if (!c) return {};
    QMetaProperty p = ValueProperty(c);
    return p.isValid() ? p.read(c) : QVariant();
}

bool Window::SetControlValue(const QString& name, const QVariant& value) {
    QWidget* c = Control(name);
    if (!c) return false;
    QMetaProperty p = ValueProperty(c);
    return p.isValid() && p.write(c, value);
}

// Tests `w` itself only, by a cast across to its Window base; null and plain widgets give nullptr.
// OwnerOf is the one that climbs the ancestors.
Window* Window::Of(QWidget* w) { return dynamic_cast<Window*>(w); }

Window* Window::OwnerOf(QWidget* control) {
    for (QWidget* w = control ? control->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (Window* win = Of(w)) return win;
    }
    return nullptr;
}

}  // namespace gui
