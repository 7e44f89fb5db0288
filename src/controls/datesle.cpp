/*
 * Adds the button picture to an edit that DATESLENOPB has set up.
 */
#include "controls/datesle.h"

DATESLE::DATESLE(QWidget* owner, const QRect& geometry) : DATESLENOPB(owner, geometry) {
    ASSIGNIMAGE(QStringLiteral("rsle_CALUP"));
}
