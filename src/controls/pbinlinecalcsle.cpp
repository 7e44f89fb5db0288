/*
 * Passes owner and geometry to INLINECALCSLE, then assigns the button image.
 */
#include "controls/pbinlinecalcsle.h"

PBINLINECALCSLE::PBINLINECALCSLE(QWidget* owner, const QRect& geometry)
    : INLINECALCSLE(owner, geometry) {
    ASSIGNIMAGE(QStringLiteral("rsle_Calcup"));
}
