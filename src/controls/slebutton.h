#pragma once

#include <QEvent>

#include "controls/wmnewbitmapbutton.h"

class EditButtonLink;
class RIGHTSLE;

// The button at the right end of an edit (ASSIGNIMAGE), showing one picture. A click (press
// and release on the button) sets the edit's LSENDFROMBUTTON and posts the edit one left
// double click, so the edit's own double-click handling opens its popup. The button follows
// its edit: it is shown and hidden with it, moves with it, and is disabled while the edit is
// disabled or read-only (disabling the edit also makes it read-only, enabling it undoes both).
class SLEBUTTON : public WMNEWBITMAPBUTTON {
    Q_OBJECT
public:
    // A button beside `edit`, created in `owner` (the window that holds the edit).
    SLEBUTTON(QWidget* owner, RIGHTSLE* edit);

    // The event posted to the edit on a click.
    QEvent::Type NMESSAGE = QEvent::MouseButtonDblClick;

    RIGHTSLE* edit() const;
    // SHOWPB: shown when the edit is visible; disabled unless the edit is writable and
    // enabled.
    void FollowEdit();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    EditButtonLink* m_link;
};
