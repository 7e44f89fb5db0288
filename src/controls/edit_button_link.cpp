/*
 * Ties a button to an edit from outside both classes. As an event filter on the edit, the link
 * mirrors its visibility, position and state onto the button; in the other direction, Pressed and
 * Released turn a click into one mouse event queued for the edit. The button's own mouse handlers
 * must call these two, and the edit pointer becomes null once the edit is gone.
 */
#include "controls/edit_button_link.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QMoveEvent>

#include "controls/right_sle.h"

EditButtonLink::EditButtonLink(QAbstractButton* button, RIGHTSLE* edit)
    : QObject(button), m_button(button), m_edit(edit) {
    setObjectName(QStringLiteral("EditButtonLink"));
    button->setFocusPolicy(Qt::NoFocus);
    edit->installEventFilter(this);
    // The button lives as long as its edit.
    connect(edit, &QObject::destroyed, button, &QObject::deleteLater);
}

EditButtonLink* EditButtonLink::Of(const QObject* button) {
    if (button == nullptr) return nullptr;
    // Found by object name among direct children, so the name set in the constructor must stay the
    // same as this one.
    return button->findChild<EditButtonLink*>(QStringLiteral("EditButtonLink"),
                                              Qt::FindDirectChildrenOnly);
}

RIGHTSLE* EditButtonLink::edit() const { return m_edit; }

void EditButtonLink::FollowEdit() {
    if (!m_edit) return;
    // Only shows, never hides; hiding is left to the Hide event in eventFilter.
    if (m_edit->isVisible()) m_button->show();
    m_button->setEnabled(!m_edit->isReadOnly() && m_edit->isEnabled());
}

void EditButtonLink::Pressed(const QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_pressed = true;
}

bool EditButtonLink::Released(const QMouseEvent* event, QEvent::Type message) {
    if (event->button() != Qt::LeftButton || !m_pressed) return false;
    m_pressed = false;
    // The caller skips its own release handling when this returns true, so the button is raised
    // here.
    m_button->setDown(false);
    if (!m_edit) return true;
    // Set before posting, so it is already in place when the edit receives the event.
    m_edit->LSENDFROMBUTTON = true;
    const QPointF at(1, 1);
    // The event is allocated with new because Qt's queue takes ownership and deletes it after
    // delivery.
    QCoreApplication::postEvent(
        m_edit, new QMouseEvent(message, at, m_edit->mapToGlobal(at), Qt::LeftButton,
                                Qt::LeftButton, Qt::NoModifier));
    return true;
}

bool EditButtonLink::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_edit) return false;
    switch (event->type()) {
        case QEvent::Show:
            FollowEdit();
            break;
        case QEvent::Hide:
            m_button->hide();
            break;
        case QEvent::Move: {
            const auto* move = static_cast<QMoveEvent*>(event);
            // Moves by the difference, which keeps the gap: an edit going from (10, 20) to (15,
            // 18) shifts the button by (5, -2).
            m_button->move(m_button->pos() + (move->pos() - move->oldPos()));
            break;
        }
        case QEvent::EnabledChange:
            // Read-only mirrors the enabled state, so enabling the edit also makes it writable.
            m_edit->setReadOnly(!m_edit->isEnabled());
            // Needed although ReadOnlyChange leads here too: Qt sends that event only when the
            // read-only state really changes.
            FollowEdit();
            break;
        case QEvent::ReadOnlyChange:
            FollowEdit();
            break;
        default:
            break;
    }
    // Returning false lets the edit handle the event itself.
    return false;
}
