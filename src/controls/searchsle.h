#pragma once

#include "controls/right_sle.h"

// An edit that hands its text to a search method of the window that holds it: a double click
// (also the one its magnifier button posts) calls the window's method named by SYMMETHOD
// ("sleSearch") with the edit and its text, when the edit is writable and the window has
// that method. Otherwise the double click takes the right-aligned edit's usual course.
class SEARCHSLE : public RIGHTSLE {
    Q_OBJECT
public:
    // `geometry` is the place of edit and button together; the edit gives the button room.
    explicit SEARCHSLE(QWidget* owner = nullptr, const QRect& geometry = QRect());

    bool DISPATCH(QEvent* event) override;
};
