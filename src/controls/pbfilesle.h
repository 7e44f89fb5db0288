#pragma once

#include "controls/filesle.h"

// FILESLE with the folder button at its right end.
class PBFILESLE : public FILESLE {
    Q_OBJECT
public:
    // `geometry` is the place of edit and button together; the edit gives the button room.
    explicit PBFILESLE(QWidget* owner = nullptr, const QRect& geometry = QRect());
};
