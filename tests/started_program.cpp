/*
 * Sets up and takes down a whole program run inside a test. Construction saves the process-wide
 * settings it replaces, Start opens the main window, and destruction closes everything before it
 * restores those settings.
 */
#include "started_program.h"

#include <QCoreApplication>
#include <QDir>

#include "data/startup_checks.h"
#include "platform/report/printer_profile.h"
#include "platform/xbase/runtime_settings.h"
#include "shell/standard_shell_window.h"
#include "shell/rpreport2.h"

StartedProgram::StartedProgram() : m_temp(std::make_unique<QTemporaryDir>()) {
    m_folder = m_temp->path();
    m_savedCurrent = QDir::currentPath();
    QDir::setCurrent(m_folder);
    m_savedConfigHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    m_savedPause = SPLASHSCREEN::SetPause([](int) {});
    m_savedDateFormat = xbase::DateFormat();
    m_app = std::make_unique<APP>();
    RegisterStartedProgramClasses();
    m_app->SetResourceFolder(QStringLiteral(TALVENORA_RESOURCES_DIR "/shipped"));
}

// The delegated constructor has already saved the caller's current folder, so the destructor
// returns there and not to the temporary one.
StartedProgram::StartedProgram(const QString& folder) : StartedProgram() {
    m_folder = folder;
    QDir::setCurrent(m_folder);
}

StartedProgram::~StartedProgram() {
    End();
    // The splash is reached through m_app, so it must go before m_app is reset.
    if (SPLASHSCREEN* splash = m_app->splash()) delete splash;
    m_app.reset();
    DrainEvents();
    SPLASHSCREEN::SetPause(m_savedPause);
    xbase::SetDateFormat(m_savedDateFormat);
    GBASESNUEVAS = false;
    SetDataFolder(QString());
    // Leaves the data folder before the temporary folder members are destroyed and remove it from
    // disk.
    QDir::setCurrent(m_savedCurrent);
    report::PrinterProfile::SetCurrentPath(QString());
    if (m_savedConfigHome.isEmpty()) {
        qunsetenv("XDG_CONFIG_HOME");
    } else {
        qputenv("XDG_CONFIG_HOME", m_savedConfigHome);
    }
}

void StartedProgram::Start() {
    m_app->PrepareData();
    m_app->OpenMainWindow();
}

void StartedProgram::End() {
    if (STANDARDSHELLWINDOW* main = shell()) main->close();
    DrainEvents();
}

QString StartedProgram::File(const QString& name) const { return QDir(m_folder).filePath(name); }

void DrainEvents() {
    for (int i = 0; i < 3; ++i) {
        // processEvents alone does not deliver deferred deletes posted outside an event loop.
        // Repeating the pass catches events that earlier handlers post.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}
