#pragma once

#include "controls/dateslenopb.h"

// DATESLENOPB with the calendar button at its right end.
class DATESLE : public DATESLENOPB {
    Q_OBJECT
public:
    // `geometry` is the place of edit and button together; the edit gives the button room.
    explicit DATESLE(QWidget* owner = nullptr, const QRect& geometry = QRect());
};
