/*
 * Turns a menu table into live QMenu and QAction objects and sends the chosen item's command to a
 * window. The constructor builds the popups, then the accelerators; both kinds of action trigger
 * Choose with an item id, which looks the id up in the table again and passes the command to
 * RouteCommand. The table is kept by reference, so it must outlive the menu. The window-list popup
 * refills itself each time it is about to show.
 */
#include "platform/gui/menu.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>

#include "platform/gui/shell_window.h"
#include "platform/gui/window.h"

namespace gui {

namespace {

// A null text gives a null QString, so optional table fields need no check at the call.
QString Utf8(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

}  // namespace

Menu::Menu(const MenuTable& table, Window* owner)
    : m_table(table), m_owner(owner ? owner->widget() : nullptr) {
    for (const MenuPopupSpec& popup : m_table.popups) BuildPopup(popup);
    for (const AcceleratorSpec& acc : m_table.accelerators) {
        auto* a = new QAction(this);
        // WindowShortcut fires only through a window the action was added to;
        // ShellWindow::UpdateMenus adds and removes these actions as menus change.
        a->setShortcut(QKeySequence::fromString(Utf8(acc.keys), QKeySequence::PortableText));
        a->setShortcutContext(Qt::WindowShortcut);
        const int id = acc.itemId;
        connect(a, &QAction::triggered, this, [this, id] { Choose(id); });
        m_accelerators.append(a);
    }
}

Menu::~Menu() {
    // A popup may be delivering the very command that ends this menu's window: it goes once
    // control is back in the event loop.
    for (QMenu* popup : m_popups) popup->deleteLater();
}

void Menu::BuildPopup(const MenuPopupSpec& spec) {
    // The popup has no parent, which is why the destructor has to dispose of it.
    auto* popup = new QMenu(Utf8(spec.caption));
    popup->setObjectName(Utf8(spec.name));
    if (spec.statusText) popup->menuAction()->setStatusTip(Utf8(spec.statusText));
    for (const MenuItemSpec& item : spec.items) {
        if (!item.caption) {
            popup->addSeparator();
            continue;
        }
        QAction* a = popup->addAction(Utf8(item.caption));
        a->setObjectName(Utf8(item.command));
        a->setData(item.id);
        if (item.statusText) a->setStatusTip(Utf8(item.statusText));
        const int id = item.id;
        connect(a, &QAction::triggered, this, [this, id] { Choose(id); });
        // Items with id 0 still work when clicked but cannot be found by Item. On a repeated id,
        // emplace keeps the first action.
        if (item.id != 0) m_items.emplace(item.id, a);
    }
    if (spec.windowList) {
        m_windowListPopup = popup;
        connect(popup, &QMenu::aboutToShow, this, &Menu::RefreshWindowList);
    }
    m_popups.append(popup);
}

Window* Menu::owner() const { return Window::Of(m_owner.data()); }

Window* Menu::carrier() const { return Window::Of(m_carrier.data()); }

void Menu::AttachTo(Window* carrier) { m_carrier = carrier ? carrier->widget() : nullptr; }

QAction* Menu::Item(int id) const {
    auto it = m_items.find(id);
    return it == m_items.end() ? nullptr : it->second;
}

QAction* Menu::ItemByCommand(const QString& command) const {
    for (const auto& [id, a] : m_items) {
        if (a->objectName().compare(command, Qt::CaseInsensitive) == 0) return a;
    }
    return nullptr;
}

Routed Menu::Choose(int id) {
    const MenuItemSpec* spec = nullptr;
    for (const MenuPopupSpec& popup : m_table.popups) {
        for (const MenuItemSpec& item : popup.items) {
            // Separators are passed over here, since their id is usually the default 0.
            if (item.caption && item.id == id) spec = &item;
        }
    }
    Window* target = carrier();
    // The owner receives the command only while no carrier is attached or the carrier is gone.
    if (!target) target = owner();
    if (!spec || !spec->command || !target) return Routed::kNothing;
    return RouteCommand(*target, Utf8(spec->command));
}

void Menu::RefreshWindowList() {
    if (!m_windowListPopup) return;
    for (QAction* a : m_windowListActions) {
        // removeAction only detaches the action, so the delete must follow or each opening would
        // leave the old entries allocated.
        m_windowListPopup->removeAction(a);
        delete a;
    }
    m_windowListActions.clear();
    ShellWindow* shell = carrier() ? ShellWindow::Of(carrier()) : nullptr;
    if (!shell) return;
    const QList<Window*> children = shell->Children();
    if (children.isEmpty()) return;
    // The separator is recorded with the entries so that the next refresh removes it too.
    m_windowListActions.append(m_windowListPopup->addSeparator());
    int n = 1;
    for (Window* child : children) {
        // The number becomes the mnemonic, as in "&1 Report". The caption is inserted last, so a
        // "%1" inside it stays as it is.
        QAction* a = m_windowListPopup->addAction(
            QStringLiteral("&%1 %2").arg(n++).arg(child->Caption()));
        a->setCheckable(true);
        a->setChecked(child == shell->ActiveChild());
        // An entry stays in the popup until the next refresh and its window may be gone by then,
        // hence a QPointer and not the Window pointer.
        QPointer<QWidget> target(child->widget());
        connect(a, &QAction::triggered, this, [target] {
            if (Window* w = Window::Of(target.data())) w->Show();
        });
        m_windowListActions.append(a);
    }
}

}  // namespace gui
