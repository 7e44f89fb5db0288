/*
 * Turns a left double click on a writable edit into a call of a method of its parent widget.
 * SYMMETHOD is read at each click, so a name set after construction takes effect.
 */
#include "controls/searchsle.h"

#include <QMouseEvent>

#include "controls/owner_method.h"

SEARCHSLE::SEARCHSLE(QWidget* owner, const QRect& geometry) : RIGHTSLE(owner) {
    if (geometry.isValid()) setGeometry(geometry);
    SYMMETHOD = QStringLiteral("sleSearch");
    ASSIGNIMAGE(QStringLiteral("rsle_MAGNIFUP"));
}

bool SEARCHSLE::DISPATCH(QEvent* event) {
    if (!ReadOnly() && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        QWidget* window = parentWidget();
        const QByteArray method = SYMMETHOD.toLatin1();
        if (owner_method::Has(window, method.constData(), 2)) {
            owner_method::Call(window, method.constData(),
                               {QVariant::fromValue<QObject*>(this), QVariant(text())});
            // The event ends here, so the base class does not also act on it.
            return true;
        }
    }
    return RIGHTSLE::DISPATCH(event);
}
