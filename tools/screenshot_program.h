#pragma once

// The program as the screenshot tools start it: on the data folder they are given, without
// the splash's pause and the first start's general-data window, filling the X display's
// screen; and the screen grabbed into the picture once the windows have settled.
//   <tool> <data folder> <file.png>

#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTimer>

#include "program/program_classes.h"
#include "shell/app.h"
#include "shell/datos_grales.h"
#include "shell/splash_screen.h"
#include "shell/standard_shell_window.h"

// Reads `<data folder> <file.png>` into `out` and makes the folder the current one; false
// (the usage written) when the arguments are not those two.
inline bool ReadScreenshotArguments(int argc, char** argv, const char* tool, QString* out) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <data folder> <file.png>\n", tool);
        return false;
    }
    *out = QString::fromLocal8Bit(argv[2]);
    QDir::setCurrent(QString::fromLocal8Bit(argv[1]));
    return true;
}

// Gets the data folder ready for `app` with the program's own classes, before the main window.
inline void PrepareScreenshotData(APP& app) {
    SPLASHSCREEN::SetPause([](int) {});
    RegisterProgramClasses();
    app.SetResourceFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/resources"));
    app.PrepareData();
}

// The main window opened over the whole screen, the general-data window of a first start closed.
inline STANDARDSHELLWINDOW* OpenScreenshotMainWindow(APP& app) {
    STANDARDSHELLWINDOW* main = app.OpenMainWindow();
    if (DATOSGRALES* general = app.firstStartWindow()) general->Destroy();
    if (main) main->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    return main;
}

// Runs the program until its windows have been painted, grabs the whole screen into `out` and
// ends; the tool's exit code (0 when the picture was written).
inline int GrabScreenWhenSettled(STANDARDSHELLWINDOW* main, const QString& out) {
    int rc = 1;
    QTimer::singleShot(1500, [&] {
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
        rc = !shot.isNull() && shot.save(out, "PNG") ? 0 : 1;
        main->close();
        QCoreApplication::quit();
    });
    QApplication::exec();
    return rc;
}
