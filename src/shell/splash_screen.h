#pragma once

#include <functional>

#include "platform/gui/dialog_window.h"

class QTimer;

// The start-up picture: a modeless popup without title bar, centred on the screen, above the
// other windows, that ends itself three seconds after it was shown. Its timer is delivered
// by the event loop, so it ends once events are processed after those three seconds and no
// message of the start is open.
class SPLASHSCREEN : public gui::DialogWindow {
    Q_OBJECT
public:
    static constexpr int kLifeMs = 3000;
    static constexpr int kPauseMs = 1000;
    // How often the splash looks again whether a message of the start was answered.
    static constexpr int kWaitMs = 250;

    explicit SPLASHSCREEN(gui::Window* oOwner);
    ~SPLASHSCREEN() override;

    // Shows the window topmost, starts its one-shot timer, lets the waiting events run once,
    // and then pauses the calling thread for a second.
    void SHOW();
    // The timer's handler: ends the window, or waits while a message of the start is open.
    void TIMER();

    QTimer* timer() const { return m_timer; }

    // How SHOW pauses (milliseconds); tests put in one that does not sleep. Returns the
    // previous one; an empty function restores the real pause.
    using Pause = std::function<void(int milliseconds)>;
    static Pause SetPause(Pause pause);

private:
    QTimer* m_timer;
};
