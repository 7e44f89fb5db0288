#pragma once

#include "controls/calcsle.h"

// CALCSLE with the calculator button at its right end; a click on it counts as a double
// click on the edit.
class PBCALCSLE : public CALCSLE {
    Q_OBJECT
public:
    // `geometry` is the place of edit and button together; the edit gives the button room.
    explicit PBCALCSLE(QWidget* owner = nullptr, const QRect& geometry = QRect());
};
