/*
 * Passes owner and geometry to FILESLE, then assigns the button image.
 */
#include "controls/pbfilesle.h"

PBFILESLE::PBFILESLE(QWidget* owner, const QRect& geometry) : FILESLE(owner, geometry) {
    ASSIGNIMAGE(QStringLiteral("rsle_FOLDUP"));
}
