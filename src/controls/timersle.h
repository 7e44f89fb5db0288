#pragma once

#include <memory>

#include <QTime>

#include "controls/right_sle.h"

// An edit that shows the time of day or the time elapsed since it was started, refreshed by a
// timer. Elapsed time is measured on a monotonic clock, so a run over midnight or a change of
// the system's clock never gives a negative or wrong time.
class TIMERSLE : public RIGHTSLE {
    Q_OBJECT
public:
    // Where the edit reads the time; tests give it a clock they move by hand.
    class Clock {
    public:
        virtual ~Clock() = default;
        // Milliseconds on a clock that only runs forward.
        virtual qint64 MonotonicMs() const = 0;
        virtual QTime TimeOfDay() const = 0;
    };

    // `geometry`, when given, is the edit's place in its owner; `clock` null: the system's.
    explicit TIMERSLE(QWidget* owner = nullptr, const QRect& geometry = QRect(),
                      std::unique_ptr<Clock> clock = nullptr);
    ~TIMERSLE() override;

    // Starts the timer unless it runs; the display follows at the first refresh.
    void START();
    // Stops it and keeps the whole seconds of this run.
    void STOP();
    // Stops it, forgets the elapsed time and shows 0.
    void RESET();
    // Shows the time by the style.
    void SLETIMER();
    // 0 time of day, 1 elapsed seconds, 2 elapsed whole minutes, 3 elapsed minutes with two
    // decimals.
    void STYLE(int style) { m_style = style; }
    // Milliseconds between refreshes, from the next START.
    void INTERVAL(int ms) { m_interval = ms; }
    bool IsRunning() const { return m_timerId != 0; }
    int TimerId() const { return m_timerId; }

    bool DISPATCH(QEvent* event) override;

private:
    // Milliseconds of the current run (0 while stopped).
    qint64 runMs() const;

    std::unique_ptr<Clock> m_clock;
    int m_timerId = 0;
    qint64 m_accumulatedSeconds = 0;
    qint64 m_startMs = 0;
    int m_style = 1;
    int m_interval = 500;
};
