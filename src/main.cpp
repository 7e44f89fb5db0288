/*
 * Creates the Qt application first, registers the program's classes, then returns Run's result.
 */
#include <QApplication>

#include "program/program_classes.h"
#include "shell/app.h"

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Talvenora SA"));
    APP app;
    RegisterProgramClasses();
    return app.Run();
}
