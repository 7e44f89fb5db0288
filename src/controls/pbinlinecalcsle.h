#pragma once

#include "controls/inlinecalcsle.h"

// INLINECALCSLE with the calculator button at its right end.
class PBINLINECALCSLE : public INLINECALCSLE {
    Q_OBJECT
public:
    // `geometry` is the place of edit and button together; the edit gives the button room.
    explicit PBINLINECALCSLE(QWidget* owner = nullptr, const QRect& geometry = QRect());
};
