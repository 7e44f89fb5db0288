#pragma once

#include <QEvent>

#include "controls/wmbitmapbutton.h"

class EditButtonLink;
class RIGHTSLE;

// The older button for the right end of an edit: an owner-drawn WMBITMAPBUTTON with a raised
// and a pressed picture. It behaves as SLEBUTTON does (a click posts the edit one left double
// click with LSENDFROMBUTTON set; it follows its edit), and the release that makes the click
// is not handed to the button's own handling. No code of the library attaches it; an edit can
// take it with SetPB.
class SLEBUTTONOLD : public WMBITMAPBUTTON {
    Q_OBJECT
public:
    // A button beside `edit`, created in `owner` (the window that holds the edit).
    SLEBUTTONOLD(QWidget* owner, RIGHTSLE* edit);

    // The event posted to the edit on a click.
    QEvent::Type NMESSAGE = QEvent::MouseButtonDblClick;

    RIGHTSLE* edit() const;
    void FollowEdit();
    // Loads both pictures for an image name given in its raised form ("rsle_CALUP"): the name
    // without its last two characters followed by "UP" and by "DN", matched without regard to
    // case. A name without such a pair leaves the pictures null.
    void LoadPictures(const QString& imageName);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    EditButtonLink* m_link;
};
