#include "controls/slebuttonold.h"

#include <QMouseEvent>

#include "controls/button_images.h"
#include "controls/edit_button_link.h"

SLEBUTTONOLD::SLEBUTTONOLD(QWidget* owner, RIGHTSLE* edit)
    : WMBITMAPBUTTON(owner), m_link(new EditButtonLink(this, edit)) {}

RIGHTSLE* SLEBUTTONOLD::edit() const { return m_link->edit(); }

void SLEBUTTONOLD::FollowEdit() { m_link->FollowEdit(); }

void SLEBUTTONOLD::LoadPictures(const QString& imageName) {
    const QString stem = imageName.chopped(std::min<qsizetype>(2, imageName.size()));
    HBITMAPUP = button_images::Load(stem + QStringLiteral("UP"));
    HBITMAPDOWN = button_images::Load(stem + QStringLiteral("DN"));
    update();
}

void SLEBUTTONOLD::mousePressEvent(QMouseEvent* event) {
    m_link->Pressed(event);
    WMBITMAPBUTTON::mousePressEvent(event);
}

void SLEBUTTONOLD::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_link->Released(event, NMESSAGE)) {
        WMBITMAPBUTTON::mouseReleaseEvent(event);
        return;
    }
    // The button's own release handling is skipped; its picture still comes back up (or, in
    // toggle mode, stays down as a release does there).
    SetState(false);
}
