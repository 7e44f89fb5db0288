#pragma once

#include <QWidget>

class QToolButton;

// The up-down control beside the calendar's year edit: two arrows, 20 x 20 pixels, that step
// a position within a range of years. Each step is announced with the position before it and
// the step, which the calendar writes into the year edit.
class QvYearSpinner : public QWidget {
    Q_OBJECT
public:
    explicit QvYearSpinner(QWidget* parent);

    void setRange(int lowest, int highest);
    int lowest() const { return m_lowest; }
    int highest() const { return m_highest; }
    void setPosition(int position) { m_position = position; }
    int position() const { return m_position; }
    // One click on an arrow: +1 up, -1 down; nothing beyond the range.
    void Step(int delta);
    QToolButton* upArrow() const { return m_up; }
    QToolButton* downArrow() const { return m_down; }

Q_SIGNALS:
    void Stepped(int position, int delta);

private:
    QToolButton* m_up;
    QToolButton* m_down;
    int m_lowest = 1752;
    int m_highest = 2999;
    int m_position = 0;
};
