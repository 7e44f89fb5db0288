#pragma once

#include <memory>

#include <QPointer>

namespace notify {
class Notifier;
class Prompter;
}  // namespace notify

namespace gui {

class ShellWindow;

// The application object: the end of every owner chain, the holder of the main window and of
// the event loop. One exists at a time (Instance()); the QApplication is created before it.
//
// The program derives its application class from App and puts its start-up in Start(), which
// ends with Exec(). Tests create an App without calling Run(), so the real dialogs are never
// installed and nothing blocks; they may call Exec() once the main window is set to be closed
// by a queued event.
class App {
public:
    App();
    virtual ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    static App* Instance();

    // The program's entry: installs the real dialogs behind notify::CurrentNotifier() and
    // notify::CurrentPrompter(), then runs Start() and returns its result.
    int Run();
    virtual int Start() { return Exec(); }

    // Runs the event loop until the main window has ended; returns at once when there is no
    // main window. Returns 0.
    int Exec();

    ShellWindow* mainWindow() const { return m_main.data(); }
    // Sets the main window: routing goes on there when an owner chain reaches the application,
    // and the event loop ends when it ends.
    void setMainWindow(ShellWindow* main);

    // Installs the real message, file, folder and printer dialogs.
    void InstallDialogs();

private:
    QPointer<ShellWindow> m_main;
    std::unique_ptr<notify::Notifier> m_notifier;
    std::unique_ptr<notify::Prompter> m_prompter;
    notify::Notifier* m_previousNotifier = nullptr;
    notify::Prompter* m_previousPrompter = nullptr;
};

}  // namespace gui
