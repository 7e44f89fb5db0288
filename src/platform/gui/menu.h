#pragma once

#include <map>

#include <QList>
#include <QObject>
#include <QPointer>

#include "platform/gui/command_router.h"
#include "platform/gui/menu_table.h"

class QAction;
class QMenu;
class QWidget;

namespace gui {

class Window;

// A menu built from a table: one QMenu per popup, one QAction per item, and the accelerators
// as separate actions (they name an item; the item's command runs). A window carries it with
// Window::SetMenu; each command is routed to that window (RouteCommand). The main window shows
// the active child's menu and accelerators in place of its own.
class Menu : public QObject {
    Q_OBJECT
public:
    // `owner` is the menu's owner as the program passes it; commands go to the carrier.
    explicit Menu(const MenuTable& table, Window* owner = nullptr);
    ~Menu() override;

    const MenuTable& table() const { return m_table; }
    Window* owner() const;
    Window* carrier() const;
    // Called by Window::SetMenu.
    void AttachTo(Window* carrier);

    const QList<QMenu*>& popups() const { return m_popups; }
    // The item of `id`, or nullptr.
    QAction* Item(int id) const;
    // The item whose command is `command` (first one), or nullptr.
    QAction* ItemByCommand(const QString& command) const;
    const QList<QAction*>& accelerators() const { return m_accelerators; }
    // Runs item `id`'s command as choosing it does.
    Routed Choose(int id);

    // Rebuilds the window list below the fixed items of the window-list popup.
    void RefreshWindowList();

private:
    void BuildPopup(const MenuPopupSpec& spec);

    const MenuTable& m_table;
    QPointer<QWidget> m_owner;
    QPointer<QWidget> m_carrier;
    QList<QMenu*> m_popups;
    QMenu* m_windowListPopup = nullptr;
    QList<QAction*> m_windowListActions;
    std::map<int, QAction*> m_items;
    QList<QAction*> m_accelerators;
};

}  // namespace gui
