#pragma once

#include <QWidget>

#include "platform/gui/window.h"

namespace gui {
struct DialogTemplate;
}

// A page of the menu window's tab control: a window of our layer (named methods, controls by
// name, the grid's CELLEDIT reaches it) laid out by a template, living inside the tab control
// rather than in a frame of its own. EXPOSE runs each time the page comes into view.
class MenuPageWindow : public QWidget, public gui::Window {
    Q_OBJECT
public:
    MenuPageWindow(gui::Window* oOwner, const gui::DialogTemplate& form);

    // The page came into view (its tab was selected, or its window was shown again).
    virtual void EXPOSE() {}

protected:
    QString PlatformClassName() const override { return QStringLiteral("DATAWINDOW"); }
    void showEvent(QShowEvent* event) override;
};
