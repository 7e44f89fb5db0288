/*
 * Applies the shared date set-up to a plain RIGHTSLE, then calls SHOWPB.
 */
#include "controls/datesle1.h"

#include "controls/dateslenopb.h"

DATESLE1::DATESLE1(QWidget* owner, const QRect& geometry) : RIGHTSLE(owner) {
    if (geometry.isValid()) setGeometry(geometry);
    DATESLENOPB::SetUpDateEdit(this);
    SHOWPB();
}
