/*
 * Steps a year position by one per arrow click and announces it through Stepped; setRange leaves
 * the position alone, so setPosition is called separately.
 */
#include "controls/qv_year_spinner.h"

#include <QToolButton>

QvYearSpinner::QvYearSpinner(QWidget* parent)
    : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this)) {
    setObjectName(QStringLiteral("OYEARSPINNER"));
    setFixedSize(20, 20);
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    m_up->setGeometry(0, 0, 20, 10);
    m_down->setGeometry(0, 10, 20, 10);
    for (QToolButton* b : {m_up, m_down}) b->setFocusPolicy(Qt::NoFocus);
    connect(m_up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { Step(-1); });
}

void QvYearSpinner::setRange(int lowest, int highest) {
    m_lowest = lowest;
    m_highest = highest;
}

// A step that would leave the range is dropped without a signal. The position is updated before
// the signal, which carries the old value.
void QvYearSpinner::Step(int delta) {
    const int before = m_position;
    if (before + delta < m_lowest || before + delta > m_highest) return;
    m_position = before + delta;
    Q_EMIT Stepped(before, delta);
}
