#pragma once

#include "controls/right_sle.h"

// A date edit without a button: a date field specification, the date context menu (Today,
// Calendar...), the empty date, and the first day of the week from the user's locale.
// Releasing Space puts today's date in; releasing F4 opens the calendar.
class DATESLENOPB : public RIGHTSLE {
    Q_OBJECT
public:
    // `geometry`, when given, is the edit's place in its owner.
    explicit DATESLENOPB(QWidget* owner = nullptr, const QRect& geometry = QRect());

    bool DISPATCH(QEvent* event) override;

    // The set-up the date edits share.
    static void SetUpDateEdit(RIGHTSLE* edit);
};
