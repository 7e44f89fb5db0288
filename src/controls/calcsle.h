#pragma once

#include "controls/right_sle.h"

// A right-aligned edit that opens the popup calculator on a double click (also the one its
// button or Ctrl+Enter posts) or on "&Calculator" of its context menu, through the method
// named by SYMCALCMETHOD (SHOWCALC). It does so only while its field specification is
// numeric and it is writable; otherwise it is a plain right-aligned edit.
class CALCSLE : public RIGHTSLE {
    Q_OBJECT
public:
    // `geometry`, when given, is the edit's place in its owner.
    explicit CALCSLE(QWidget* owner = nullptr, const QRect& geometry = QRect());

    bool DISPATCH(QEvent* event) override;

protected:
    // Whether the calculator is in reach: a numeric field specification and a writable edit.
    bool CalculatorApplies() const;
};
