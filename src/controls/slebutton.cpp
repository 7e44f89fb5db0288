#include "controls/slebutton.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QMoveEvent>

#include "controls/right_sle.h"

SLEBUTTON::SLEBUTTON(QWidget* owner, RIGHTSLE* edit) : WMNEWBITMAPBUTTON(owner), m_edit(edit) {
    setFocusPolicy(Qt::NoFocus);
    edit->installEventFilter(this);
    // The button lives as long as its edit.
    connect(edit, &QObject::destroyed, this, &QObject::deleteLater);
}

void SLEBUTTON::FollowEdit() {
    if (!m_edit) return;
    if (m_edit->isVisible()) show();
    setEnabled(!m_edit->isReadOnly() && m_edit->isEnabled());
}

void SLEBUTTON::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_pressed = true;
    WMNEWBITMAPBUTTON::mousePressEvent(event);
}

void SLEBUTTON::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_pressed) {
        WMNEWBITMAPBUTTON::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    setDown(false);
    if (!m_edit) return;
    m_edit->LSENDFROMBUTTON = true;
    const QPointF at(1, 1);
    QCoreApplication::postEvent(m_edit, new QMouseEvent(NMESSAGE, at, m_edit->mapToGlobal(at),
                                                        Qt::LeftButton, Qt::LeftButton,
                                                        Qt::NoModifier));
}

bool SLEBUTTON::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_edit) return false;
    switch (event->type()) {
        case QEvent::Show: FollowEdit(); break;
        case QEvent::Hide: hide(); break;
        case QEvent::Move: {
            const auto* move = static_cast<QMoveEvent*>(event);
            this->move(pos() + (move->pos() - move->oldPos()));
            break;
        }
        case QEvent::EnabledChange:
            m_edit->setReadOnly(!m_edit->isEnabled());
            FollowEdit();
            break;
        case QEvent::ReadOnlyChange: FollowEdit(); break;
        default: break;
    }
    return false;
}
