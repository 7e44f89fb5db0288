/*
 * Builds a menu with one action, whose data holds the command id; the owner passed in becomes the
 * menu's Qt parent.
 */
#include "controls/calcslecontextmenu.h"

CALCSLECONTEXTMENU::CALCSLECONTEXTMENU(QWidget* owner)
    : QMenu(QStringLiteral("&File"), owner),
      m_calculator(addAction(QStringLiteral("&Calculator"))) {
    setObjectName(QStringLiteral("CalcSLEContextMenu"));
    m_calculator->setObjectName(QStringLiteral("FILE_CALCULATOR"));
    m_calculator->setData(kCalculator);
    m_calculator->setStatusTip(QStringLiteral("Popup Calculator"));
}
