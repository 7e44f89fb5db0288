#include "controls/calcsle.h"

#include <QMouseEvent>

#include "controls/calcslecontextmenu.h"
#include "controls/edit_command_event.h"

CALCSLE::CALCSLE(QWidget* owner, const QRect& geometry) : RIGHTSLE(owner) {
    if (geometry.isValid()) setGeometry(geometry);
    CONTEXTMENU(new CALCSLECONTEXTMENU(this));
}

bool CALCSLE::CalculatorApplies() const {
    return FieldSpecification() && FieldSpecification()->ValType() == 'N' && !ReadOnly();
}

bool CALCSLE::DISPATCH(QEvent* event) {
    if (CalculatorApplies()) {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // After a click the next key no longer replaces the whole value.
            LSELECTALL = false;
        }
        const bool open =
            (type == QEvent::MouseButtonDblClick &&
             static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) ||
            (type == EditCommandEvent::EventType() &&
             static_cast<EditCommandEvent*>(event)->id() == CALCSLECONTEXTMENU::kCalculator);
        if (open && HasMethod(SYMCALCMETHOD)) {
            SendMethod(SYMCALCMETHOD);
            return true;
        }
    }
    return RIGHTSLE::DISPATCH(event);
}
