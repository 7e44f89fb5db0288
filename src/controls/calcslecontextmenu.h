#pragma once

#include <QMenu>

// The context menu of the calculator edits: "&Calculator" (command 22568, status tip "Popup
// Calculator") opens the popup calculator. The command reaches the edit's DISPATCH once the
// menu is the edit's CONTEXTMENU.
class CALCSLECONTEXTMENU : public QMenu {
    Q_OBJECT
public:
    static constexpr int kFile = 22567;
    static constexpr int kCalculator = 22568;

    explicit CALCSLECONTEXTMENU(QWidget* owner);

    QAction* FILE_CALCULATOR() const { return m_calculator; }

private:
    QAction* m_calculator;
};
