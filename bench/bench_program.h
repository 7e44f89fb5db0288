#pragma once

// The started program for the benchmarks that drive its windows in process under the offscreen
// platform: one start per run on a fresh data folder, and the benchmark program's main.

#include <benchmark/benchmark.h>

#include <functional>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "program/program_classes.h"
#include "shell/app.h"
#include "shell/datos_grales.h"
#include "shell/splash_screen.h"
#include "shell/standard_shell_window.h"

// Deletes the windows that were closed and runs what they posted, so that the next iteration
// starts on a quiet program.
inline void DrainEvents() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The program started once on a fresh data folder, without the splash's pause and with the
// first start's general-data window closed. `fill` runs after the shipped tables are in the
// folder and before the main window opens (it reads them), to give the kitchen its records.
inline STANDARDSHELLWINDOW* StartedProgram(const std::function<void()>& fill = {}) {
    static QTemporaryDir data;
    static APP* app = nullptr;
    if (!app) {
        QDir::setCurrent(data.path());
        SPLASHSCREEN::SetPause([](int) {});
        app = new APP;
        RegisterProgramClasses();
        app->SetResourceFolder(QStringLiteral(TALVENORA_SOURCE_DIR "/resources/shipped"));
        app->PrepareData();
        if (fill) fill();
        app->OpenMainWindow();
        if (DATOSGRALES* general = app->firstStartWindow()) general->Destroy();
        DrainEvents();
    }
    return app->shell();
}

// The main of a benchmark program that starts the program: the offscreen platform unless one
// is set, and the printer profile the start sets up kept in a configuration folder of the
// run's own.
inline int RunProgramBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
