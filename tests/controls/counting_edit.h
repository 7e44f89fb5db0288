#pragma once

#include <QEvent>

#include "controls/right_sle.h"

// An edit that counts the double clicks it receives and whether the last came from its
// attached button, for the button tests.
class CountingEdit : public RIGHTSLE {
public:
    using RIGHTSLE::RIGHTSLE;
    int doubleClicks = 0;
    bool fromButton = false;
    bool DISPATCH(QEvent* event) override {
        if (event->type() == QEvent::MouseButtonDblClick) {
            ++doubleClicks;
            fromButton = LSENDFROMBUTTON;
            LSENDFROMBUTTON = false;
            return true;
        }
        return RIGHTSLE::DISPATCH(event);
    }
};
