#pragma once

#include <QLineEdit>

// The calendar's year edit: Enter hands the focus back to the calendar, which then applies
// the year.
class QVCALENDARSLE : public QLineEdit {
    Q_OBJECT
public:
    explicit QVCALENDARSLE(QWidget* calendar);

    bool PROCESSENTER();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
