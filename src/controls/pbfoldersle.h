#pragma once

#include "controls/foldersle.h"

// FOLDERSLE with the folder button at its right end.
class PBFOLDERSLE : public FOLDERSLE {
    Q_OBJECT
public:
    // `geometry` is the place of edit and button together; the edit gives the button room.
    explicit PBFOLDERSLE(QWidget* owner = nullptr, const QRect& geometry = QRect());
};
