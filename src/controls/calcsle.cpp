/*
 * Offers events to the popup calculator first while the edit qualifies, and hands whatever it does
 * not take to RIGHTSLE.
 */
#include "controls/calcsle.h"

#include "controls/calcslecontextmenu.h"

CALCSLE::CALCSLE(QWidget* owner, const QRect& geometry) : RIGHTSLE(owner) {
    if (geometry.isValid()) setGeometry(geometry);
    CONTEXTMENU(new CALCSLECONTEXTMENU(this));
}

bool CALCSLE::CalculatorApplies() const {
    // The null test comes first, so an edit without a specification simply does not qualify.
    return FieldSpecification() && FieldSpecification()->ValType() == 'N' && !ReadOnly();
}

bool CALCSLE::DISPATCH(QEvent* event) {
    if (CalculatorApplies() && OpenCalculatorOn(event, CALCSLECONTEXTMENU::kCalculator)) {
        return true;
    }
    return RIGHTSLE::DISPATCH(event);
}
