/*
 * Passes owner and geometry to FOLDERSLE, then assigns the button image.
 */
#include "controls/pbfoldersle.h"

PBFOLDERSLE::PBFOLDERSLE(QWidget* owner, const QRect& geometry) : FOLDERSLE(owner, geometry) {
    ASSIGNIMAGE(QStringLiteral("rsle_FOLDUP"));
}
