#pragma once

#include <memory>

#include <QPointer>
#include <QStringList>
#include <QString>
#include <QWidget>

#include "platform/gui/app.h"
#include "platform/gui/shell_window.h"
#include "shell/grid_writes.h"
#include "shell/spanish_texts.h"
#include "shell/splash_screen.h"

class DATOSGRALES;
class STANDARDSHELLWINDOW;

// The program's application object. START prepares the data folder (the current folder),
// shows the splash, makes sure every table exists in its current layout, reads the folder
// settings and the report-header data, opens the main window maximised, asks for the
// organisation's data on a first start, loads the supplier list and runs the event loop
// until the main window ends. While it lives, Qt's dialogs and the messages of the layers
// below the windows read in Spanish (SpanishTranslation), and the table grids write through
// the program's one write path (GridWrites).
class APP : public gui::App {
public:
    APP();
    ~APP() override;

    // The whole start and run; returns 0 when the main window has ended.
    int Start() override { return START(); }
    int START();
    // Shows the splash window (owned by the application).
    void INITIALIZE();

    // START in two halves, for tests and the start-up benchmark: the steps before the main
    // window (settings, splash, tables, folder settings, report-header globals), and the main
    // window with the general-data window of a first start and the supplier list.
    void PrepareData();
    STANDARDSHELLWINDOW* OpenMainWindow();

    // Where the files that come with the program are ("resources" beside the program unless
    // set), copied into a data folder that lacks them.
    void SetResourceFolder(const QString& folder) { m_resourceFolder = folder; }

    SPLASHSCREEN* splash() const { return m_splash.data(); }
    STANDARDSHELLWINDOW* shell() const;
    // The general-data window opened by a first start, while it is open.
    DATOSGRALES* firstStartWindow() const;

private:
    // Appends the start-up checks' lines (bags rebuilt) to the program's log, with the time.
    static void LogStartupLines(const QStringList& lines);

    std::unique_ptr<SpanishTranslation> m_spanish;
    GridWrites m_gridWrites;
    QString m_resourceFolder;
    QPointer<SPLASHSCREEN> m_splash;
    QPointer<QWidget> m_firstStartWindow;
};
