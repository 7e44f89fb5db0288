// "Archivo > Salida" chosen with the mouse from the menu of every window that has one ends
// the program: the close waits until the menu that delivered the click has returned, so no
// window or menu is deleted under its own click (the test runs under AddressSanitizer too).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "platform/gui/command_router.h"
#include "platform/gui/menu.h"
#include "platform/gui/shell_window.h"
#include "shell/datos_grales.h"
#include "shell/standard_shell_window.h"
#include "started_program.h"

namespace {

// The window a main-window opener shows, or the main window itself for "".
gui::Window* Opened(StartedProgram& program, const QString& opener) {
    STANDARDSHELLWINDOW* main = program.shell();
    if (opener.isEmpty()) return main;
    // As a menu command of the main window: its own opener, or the class made by name.
    EXPECT_NE(gui::RouteCommand(*main, opener), gui::Routed::kNothing) << opener.toStdString();
    DrainEvents();
    return main->ActiveChild();
}

// Clicks "Salida" in the popup of `w`'s menu that holds it, as the mouse does.
void ClickSalida(gui::Window* w) {
    ASSERT_NE(w->menu(), nullptr);
    QAction* salida = w->menu()->ItemByCommand(QStringLiteral("FILEEXIT"));
    ASSERT_NE(salida, nullptr);
    QMenu* popup = nullptr;
    for (QObject* o : salida->associatedObjects()) {
        if (auto* m = qobject_cast<QMenu*>(o)) popup = m;
    }
    ASSERT_NE(popup, nullptr);
    popup->popup(w->widget()->mapToGlobal(QPoint(10, 10)));
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(salida).center());
}

TEST(MenuExit, SalidaFromEveryWindowsMenuEndsTheProgram) {
    const QString openers[] = {QString(),
                               QStringLiteral("PRECETAS"),
                               QStringLiteral("INGREDIENTES"),
                               QStringLiteral("MODIFICAINGRED"),
                               QStringLiteral("PANTMENU"),
                               QStringLiteral("PPROVEEDORES"),
                               QStringLiteral("PRECIOS"),
                               QStringLiteral("SEMANAL"),
                               QStringLiteral("PCOMIDAS"),
                               QStringLiteral("DATOSGRALES")};
    for (const QString& opener : openers) {
        SCOPED_TRACE(opener.isEmpty() ? std::string("main window") : opener.toStdString());
        StartedProgram program;
        program.Start();
        if (DATOSGRALES* general = program.app().firstStartWindow()) general->Destroy();
        DrainEvents();
        gui::Window* w = Opened(program, opener);
        ASSERT_NE(w, nullptr);
        ASSERT_NE(w->menu(), nullptr);
        bool clicked = false;
        QTimer::singleShot(0, w->widget(), [w, &clicked] {
            ClickSalida(w);
            clicked = true;
        });
        EXPECT_EQ(program.app().Exec(), 0);
        EXPECT_TRUE(clicked);
        DrainEvents();
    }
}

}  // namespace
