#pragma once

#include "controls/right_sle.h"

// A date edit set up as DATESLENOPB but without its Space and F4 keys.
class DATESLE1 : public RIGHTSLE {
    Q_OBJECT
public:
    explicit DATESLE1(QWidget* owner = nullptr, const QRect& geometry = QRect());
};
