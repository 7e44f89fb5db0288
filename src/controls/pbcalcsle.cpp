/*
 * Passes owner and geometry to CALCSLE, then assigns the button image.
 */
#include "controls/pbcalcsle.h"

PBCALCSLE::PBCALCSLE(QWidget* owner, const QRect& geometry) : CALCSLE(owner, geometry) {
    ASSIGNIMAGE(QStringLiteral("rsle_calcup"));
}
