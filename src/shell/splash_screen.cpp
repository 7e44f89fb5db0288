#include "shell/splash_screen.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QTimer>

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

}  // namespace

SPLASHSCREEN::SPLASHSCREEN(gui::Window* oOwner)
    : gui::DialogWindow(oOwner, &kSplashScreen, false), m_timer(new QTimer(this)) {
    m_timer->setObjectName(QStringLiteral("SplashTimer"));
    m_timer->setSingleShot(true);
    m_timer->setInterval(kLifeMs);
    connect(m_timer, &QTimer::timeout, this, [this] { TIMER(); });
    CentreOnScreen(this);
}

SPLASHSCREEN::~SPLASHSCREEN() = default;

void SPLASHSCREEN::SHOW() {
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    Show();
    raise();
    m_timer->start();
    QCoreApplication::processEvents();
    const Pause& pause = CurrentPause();
    if (pause) {
        pause(kPauseMs);
    } else {
        QThread::msleep(kPauseMs);
    }
}

void SPLASHSCREEN::TIMER() { Destroy(); }

SPLASHSCREEN::Pause SPLASHSCREEN::SetPause(Pause pause) {
    return std::exchange(CurrentPause(), std::move(pause));
}
