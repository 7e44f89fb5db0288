#include "shell/splash_screen.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include "platform/gui/command_errors.h"
#include "platform/gui/dialog_notifier.h"
#include "resources/shell_templates.h"

namespace {

SPLASHSCREEN::Pause& CurrentPause() {
    static SPLASHSCREEN::Pause pause;
    return pause;
}

void CentreOnScreen(QWidget* w) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
}

// Lets the event loop run until the window system has mapped `w` and shows it (a window
// manager may take a while), at most about a second, then paints it at once: the start
// goes on without an event loop for seconds, and an unpainted splash is a black square.
void PaintOnceShown(QWidget* w) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 1000) {
        const QWindow* window = w->windowHandle();
        if (window && window->isExposed()) break;
        QEventLoop wait;
        QTimer::singleShot(10, &wait, &QEventLoop::quit);
        wait.exec();
    }
    w->repaint();
    QCoreApplication::processEvents();
}

}  // namespace

SPLASHSCREEN::SPLASHSCREEN(gui::Window* oOwner)
    : gui::DialogWindow(oOwner, &kSplashScreen, false), m_timer(new QTimer(this)) {
    m_timer->setObjectName(QStringLiteral("SplashTimer"));
    m_timer->setSingleShot(true);
    m_timer->setInterval(kLifeMs);
    connect(m_timer, &QTimer::timeout, this,
            [this] { gui::RunGuarded(QStringLiteral("TIMER"), [this] { TIMER(); }); });
    // A message of the start shown while the splash is up belongs to no window it could end.
    gui::NeverOwnsMessages(this);
    CentreOnScreen(this);
}

SPLASHSCREEN::~SPLASHSCREEN() = default;

void SPLASHSCREEN::SHOW() {
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    Show();
    raise();
    m_timer->start();
    PaintOnceShown(this);
    const Pause& pause = CurrentPause();
    if (pause) {
        pause(kPauseMs);
    } else {
        QThread::msleep(kPauseMs);
    }
}

void SPLASHSCREEN::TIMER() {
    // A message of the start is still open: the splash waits for it to be answered.
    if (QApplication::activeModalWidget() != nullptr) {
        m_timer->start(kWaitMs);
        return;
    }
    Destroy();
}

SPLASHSCREEN::Pause SPLASHSCREEN::SetPause(Pause pause) {
    return std::exchange(CurrentPause(), std::move(pause));
}
