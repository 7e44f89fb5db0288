/*
 * Keeps the process's single App and runs it. Run puts the dialog notifier and prompter in place
 * before Start, and the destructor brings back those they replaced.
 */
#include "platform/gui/app.h"

#include <QApplication>
#include <QEventLoop>

#include "platform/gui/dialog_notifier.h"
#include "platform/gui/dialog_prompter.h"
#include "platform/gui/shell_window.h"
#include "platform/notify/notifier.h"
#include "platform/notify/prompter.h"

namespace gui {

namespace {
App* g_instance = nullptr;
}

App::App() {
    Q_ASSERT(g_instance == nullptr);
    g_instance = this;
}

App::~App() {
    // Restored here because the dialog objects are still alive in the destructor's body; they go
    // only when the members are destroyed.
    if (m_notifier) notify::SetNotifier(m_previousNotifier);
    if (m_prompter) notify::SetPrompter(m_previousPrompter);
    if (g_instance == this) g_instance = nullptr;
}

App* App::Instance() { return g_instance; }

int App::Run() {
    InstallDialogs();
    return Start();
}

int App::Exec() {
    // Without a main window nothing would ever quit the loop.
    if (!m_main) return 0;
    QEventLoop loop;
    QObject::connect(m_main.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
    QObject::connect(m_main.data(), &ShellWindow::ended, &loop, &QEventLoop::quit);
    loop.exec();
    return 0;
}

void App::setMainWindow(ShellWindow* main) { m_main = main; }

void App::InstallDialogs() {
    // A repeated call must not take our own notifier for the previous one.
    if (!m_notifier) {
        m_notifier = std::make_unique<DialogNotifier>();
        m_previousNotifier = notify::SetNotifier(m_notifier.get());
    }
    if (!m_prompter) {
        m_prompter = std::make_unique<DialogPrompter>();
        m_previousPrompter = notify::SetPrompter(m_prompter.get());
    }
}

}  // namespace gui
