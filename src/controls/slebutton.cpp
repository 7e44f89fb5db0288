/*
 * Passes the mouse events to an EditButtonLink, which sees each press before the button does and
 * decides at the release whether the button's own handling still runs.
 */
#include "controls/slebutton.h"

#include <QMouseEvent>

#include "controls/edit_button_link.h"

SLEBUTTON::SLEBUTTON(QWidget* owner, RIGHTSLE* edit)
    : WMNEWBITMAPBUTTON(owner), m_link(new EditButtonLink(this, edit)) {}

RIGHTSLE* SLEBUTTON::edit() const { return m_link->edit(); }

void SLEBUTTON::FollowEdit() { m_link->FollowEdit(); }

void SLEBUTTON::mousePressEvent(QMouseEvent* event) {
    m_link->Pressed(event);
    WMNEWBITMAPBUTTON::mousePressEvent(event);
}

void SLEBUTTON::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_link->Released(event, NMESSAGE)) WMNEWBITMAPBUTTON::mouseReleaseEvent(event);
}
