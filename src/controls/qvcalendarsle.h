#pragma once

#include "controls/right_sle.h"

// The calendar's year edit, a right-aligned edit: Enter hands the focus back to the calendar,
// which then applies the year.
class QVCALENDARSLE : public RIGHTSLE {
    Q_OBJECT
public:
    explicit QVCALENDARSLE(QWidget* calendar);

    // Gives the focus to the calendar.
    bool PROCESSENTER();
    bool DISPATCH(QEvent* event) override;
};
