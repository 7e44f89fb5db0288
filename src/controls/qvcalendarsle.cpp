#include "controls/qvcalendarsle.h"

#include <QKeyEvent>

QVCALENDARSLE::QVCALENDARSLE(QWidget* calendar) : QLineEdit(calendar) {
    setObjectName(QStringLiteral("OYEARSLE"));
}

bool QVCALENDARSLE::PROCESSENTER() {
    if (parentWidget() != nullptr) parentWidget()->setFocus(Qt::OtherFocusReason);
    return true;
}

void QVCALENDARSLE::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        PROCESSENTER();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
