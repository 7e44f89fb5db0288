#include <QApplication>

#include "shell/app.h"

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Talvenora SA"));
    APP app;
    return app.Run();
}
