/*
 * Turns a plain Enter into a focus move to the parent widget and passes other events on to the
 * base edit.
 */
#include "controls/qvcalendarsle.h"

#include <QKeyEvent>

QVCALENDARSLE::QVCALENDARSLE(QWidget* calendar) : RIGHTSLE(calendar) {
    setObjectName(QStringLiteral("OYEARSLE"));
}

bool QVCALENDARSLE::PROCESSENTER() {
    if (parentWidget() != nullptr) parentWidget()->setFocus(Qt::OtherFocusReason);
    return true;
}

bool QVCALENDARSLE::DISPATCH(QEvent* event) {
    if (event->type() == QEvent::KeyPress && ProcessEnterKey() && !ReadOnly()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter with Ctrl held fails this test and goes to RIGHTSLE::DISPATCH.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & Qt::ControlModifier)) {
            return PROCESSENTER();
        }
    }
    return RIGHTSLE::DISPATCH(event);
}
