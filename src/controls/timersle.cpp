/*
 * Shows the time of day or a running total in the edit, rewritten at each tick of its own timer. A
 * nonzero m_timerId means running, and runMs, START, STOP and DISPATCH all go by it. The total is
 * the seconds kept from ended runs plus the current run since m_startMs.
 */
#include "controls/timersle.h"

#include <cmath>

#include <QElapsedTimer>
#include <QTimerEvent>

namespace {

class SystemClock : public TIMERSLE::Clock {
public:
    SystemClock() { m_timer.start(); }
    qint64 MonotonicMs() const override { return m_timer.elapsed(); }
    QTime TimeOfDay() const override { return QTime::currentTime(); }

private:
    QElapsedTimer m_timer;  // monotonic where the system offers it
};

}  // namespace

TIMERSLE::TIMERSLE(QWidget* owner, const QRect& geometry, std::unique_ptr<Clock> clock)
    : RIGHTSLE(owner), m_clock(clock ? std::move(clock) : std::make_unique<SystemClock>()) {
    if (geometry.isValid()) setGeometry(geometry);
}

TIMERSLE::~TIMERSLE() {
    if (m_timerId != 0) killTimer(m_timerId);
}

qint64 TIMERSLE::runMs() const {
    return m_timerId != 0 ? m_clock->MonotonicMs() - m_startMs : 0;
}

void TIMERSLE::START() {
    if (m_timerId != 0) return;
    m_timerId = startTimer(m_interval);
    m_startMs = m_clock->MonotonicMs();
}

void TIMERSLE::STOP() {
    if (m_timerId == 0) return;
    // Must come before m_timerId is cleared, since runMs gives 0 once stopped. A run of 2900 ms
    // adds 2 seconds; the remaining 900 ms are dropped.
    m_accumulatedSeconds += runMs() / 1000;
    killTimer(m_timerId);
    m_timerId = 0;
}

void TIMERSLE::RESET() {
    // Stopping adds the current run to the total, so the total is cleared only afterwards.
    STOP();
    m_startMs = 0;
    m_accumulatedSeconds = 0;
    VALUE(xbase::Value(0.0));
}

void TIMERSLE::SLETIMER() {
    const qint64 wholeSeconds = m_accumulatedSeconds + runMs() / 1000;
    switch (m_style) {
        case 0: VALUE(xbase::Value(m_clock->TimeOfDay().toString(QStringLiteral("HH:mm:ss")))); break;
        case 1: VALUE(xbase::Value(double(wholeSeconds))); break;
        case 2: VALUE(xbase::Value(double(wholeSeconds / 60))); break;
        case 3: {
            // Fractions of the current run count here: 100 seconds give 1.666..., shown as 1.67.
            const double minutes = (double(m_accumulatedSeconds) + runMs() / 1000.0) / 60.0;
            VALUE(xbase::Value(std::round(minutes * 100) / 100));
            break;
        }
        default: break;
    }
}

bool TIMERSLE::DISPATCH(QEvent* event) {
    if (event->type() == QEvent::Timer &&
        static_cast<QTimerEvent*>(event)->timerId() == m_timerId && m_timerId != 0) {
        SLETIMER();
    }
    // The base class gets the edit's own timer events too.
    return RIGHTSLE::DISPATCH(event);
}
