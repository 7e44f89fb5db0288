#pragma once

#include <memory>

#include <QString>
#include <QTemporaryDir>

#include "platform/notify/notifier.h"
#include "platform/notify/prompter.h"
#include "shell/app.h"
#include "shell/splash_screen.h"

// The program started on a data folder of its own, as main() starts it but without the event
// loop: a temporary folder (or a given one) is the current folder, the shipped files come from
// the source tree, the splash does not pause, messages and file dialogs are recorded, and the
// configuration folder (the printer profile "WIN.INI") is a temporary one.
// Ending it closes the main window as the user does and puts the current folder back.
class StartedProgram {
public:
    // A new empty data folder.
    StartedProgram();
    // `folder` as the data folder (it must exist).
    explicit StartedProgram(const QString& folder);
    ~StartedProgram();

    // Steps before the main window, then the main window.
    void Start();
    // Closes the main window as its close box does and lets the queued events run.
    void End();

    APP& app() { return *m_app; }
    STANDARDSHELLWINDOW* shell() const { return m_app->shell(); }
    QString folder() const { return m_folder; }
    QString File(const QString& name) const;
    notify::RecordingNotifier& notifier() { return m_notifier; }
    notify::RecordingPrompter& prompter() { return m_prompter; }

private:
    std::unique_ptr<QTemporaryDir> m_temp;
    QTemporaryDir m_config;
    QByteArray m_savedConfigHome;
    QString m_folder;
    QString m_savedCurrent;
    notify::RecordingNotifier m_notifier;
    notify::RecordingPrompter m_prompter;
    SPLASHSCREEN::Pause m_savedPause;
    QString m_savedDateFormat;
    std::unique_ptr<APP> m_app;
};

// Declares the classes above the shell that the test program's layer has: nothing for the
// shell's tests, every program folder's for the folders above it. Defined by the build of the
// started program each test program links.
void RegisterStartedProgramClasses();

// Lets posted events and deferred deletes run.
void DrainEvents();
