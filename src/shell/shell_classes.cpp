/*
 * Enters the shell's windows in the class registry, each with its class name, its parent's name
 * and a table from command names to C++ methods. Windows and commands are later looked up by these
 * strings: an opener creates a window by class name, and Send reaches a method by its name. Images
 * and control kinds are set up first, then the main window, then the other windows, some through
 * declare functions of their own.
 */
#include "shell/shell_classes.h"

#include "controls/edit_control_kinds.h"
#include "platform/grid/grid_registration.h"
#include "platform/gui/class_registry.h"
#include "resources/shell_images.h"
#include "shell/datos_grales.h"
#include "shell/doopenfile.h"
#include "shell/help_about.h"
#include "shell/memowin.h"
#include "shell/mensaje.h"
#include "shell/msgerror.h"
#include "shell/prestaura.h"
#include "shell/splash_screen.h"
#include "shell/standard_shell_window.h"

namespace {

using Main = STANDARDSHELLWINDOW;

// The strings are the contract with whatever calls by name, so a renamed C++ method must keep its
// string. The lambdas stand where a member pointer is not used: they turn the bool of
// CLOSEALLCHILDREN into a QVariant and supply default arguments, which a member pointer does not
// carry.
void DeclareMainWindow() {
    gui::DeclareClass<Main>(QStringLiteral("STANDARDSHELLWINDOW"), QStringLiteral("SHELLWINDOW"))
        .Method(QStringLiteral("INGREDIENTES"), &Main::INGREDIENTES)
        .Method(QStringLiteral("PRECETAS"), &Main::PRECETAS)
        .Method(QStringLiteral("PANTMENU"), &Main::PANTMENU)
        .Method(QStringLiteral("PPROVEEDORES"), &Main::PPROVEEDORES)
        .Method(QStringLiteral("PRECIOS"), &Main::PRECIOS)
        .Method(QStringLiteral("SEMANAL"), &Main::SEMANAL)
        .Method(QStringLiteral("MODIFICAINGRED"), &Main::MODIFICAINGRED)
        .Method(QStringLiteral("FILEEXIT"), &Main::FILEEXIT)
        .Method(QStringLiteral("FILEPRINTERSETUP"), &Main::FILEPRINTERSETUP)
        .Method(QStringLiteral("WINDOWCASCADE"), &Main::WINDOWCASCADE)
        .Method(QStringLiteral("WINDOWTILE"), &Main::WINDOWTILE)
        .Method(QStringLiteral("WINDOWICON"), &Main::WINDOWICON)
        .Method(QStringLiteral("CLOSEALLCHILDREN"),
                [](Main& w, const QVariantList&) { return QVariant(w.CLOSEALLCHILDREN()); })
        .Method(QStringLiteral("SHELLWITHCENTREDBITMAP"), &Main::SHELLWITHCENTREDBITMAP)
        .Method(QStringLiteral("SHELLWITHGRADIENT"),
                [](Main& w, const QVariantList& args) {
                    // With no arguments the text is "Gradient Fill", the same default as in the
                    // class declaration; with {"A", "B"} it is "A" and the second is ignored.
                    w.SHELLWITHGRADIENT(args.isEmpty() ? QStringLiteral("Gradient Fill")
                                                       : args[0].toString());
                    return QVariant();
                })
        .Method(QStringLiteral("SHELLWITHTEXTUREDBITMAP"),
                [](Main& w, const QVariantList& args) {
                    w.SHELLWITHTEXTUREDBITMAP(args.isEmpty() ? QString() : args[0].toString());
                    return QVariant();
                })
        .Method(QStringLiteral("MENU_FILEPRINTERSETUP"), &Main::MENU_FILEPRINTERSETUP)
        .Method(QStringLiteral("MENU_RECETAS"), &Main::MENU_RECETAS)
        .Method(QStringLiteral("ABREBD"), &Main::ABREBD)
        .Method(QStringLiteral("CIERRABD"), &Main::CIERRABD)
        .Method(QStringLiteral("RESPALDO"), &Main::RESPALDO)
        .Method(QStringLiteral("RESTAURACION"), &Main::RESTAURACION)
        .Method(QStringLiteral("REGENERAINDICES"), &Main::REGENERAINDICES)
        .Method(QStringLiteral("COMPACTAR"), &Main::COMPACTAR)
        .Method(QStringLiteral("REPORTES"), &Main::REPORTES);
}

}  // namespace

void RegisterShellClasses() {
    InitShellImages();
    // Template kinds of the grid and of the edit library, for every window's templates.
    grid::RegisterControlKinds();
    RegisterEditControlKinds();
    DeclareMainWindow();
    // Follows DeclareMainWindow, since the browse window adds DOOPENFILE to the main window's
    // class; DROP sends dropped files to that name.
    RegisterBrowseWindow();
    DeclareDatosGrales();
    gui::DeclareClass<HELPABOUT>(QStringLiteral("HELPABOUT"), QStringLiteral("DIALOGWINDOW"))
        .Creatable()
        .Method(QStringLiteral("PUSHBUTTON1"), &HELPABOUT::PUSHBUTTON1);
    // The splash's timer calls TIMER directly; this entry makes it reachable by name too.
    gui::DeclareClass<SPLASHSCREEN>(QStringLiteral("SPLASHSCREEN"),
                                    QStringLiteral("DIALOGWINDOW"))
        .Method(QStringLiteral("TIMER"), &SPLASHSCREEN::TIMER);
    gui::DeclareClass<MENSAJE>(QStringLiteral("MENSAJE"), QStringLiteral("DIALOGWINDOW"))
        .Method(QStringLiteral("CONTINUAR"), &MENSAJE::CONTINUAR);
    DeclarePrestaura();
    DeclareMemoWinClasses();
    DeclareMsgErrorClass();
}
