#pragma once

#include <QMenu>

class RIGHTSLE;

// The context menu of the date edits: "&Today" (command 22580) puts today's date into the
// edit, "&Calendar..." (22581) opens its popup. The commands reach the edit's DISPATCH once
// the menu is the edit's CONTEXTMENU; each item's description is its status tip.
class QVDATESLECONTEXTMENU : public QMenu {
    Q_OBJECT

public:
    static constexpr int kFile = 22579;
    static constexpr int kToday = 22580;
    static constexpr int kCalendar = 22581;

    // `edit` is not used; the edit sets the menu as its CONTEXTMENU.
    explicit QVDATESLECONTEXTMENU(RIGHTSLE* edit = nullptr, QWidget* parent = nullptr);

    QAction* FILE_TODAY() const { return m_today; }
    QAction* FILE_CALENDAR() const { return m_calendar; }

private:
    QAction* m_today;
    QAction* m_calendar;
};
