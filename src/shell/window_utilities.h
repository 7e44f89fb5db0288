#pragma once

#include <QString>
#include <QStringList>

namespace gui {
class ShellWindow;
class Window;
}  // namespace gui

// Small window utilities of the shell. None of them is reached by a command of the program.

// The window's style word (gui::Window::Style): ADDSTYLE ORs `bits` in and repaints at once,
// returning the new style; SETSTYLE ORs them in without repainting and DELETESTYLE clears
// them, both returning the previous style; GETSTYLE returns it.
quint32 ADDSTYLE(gui::Window* window, quint32 bits);
quint32 DELETESTYLE(gui::Window* window, quint32 bits);
quint32 GETSTYLE(gui::Window* window);
quint32 SETSTYLE(gui::Window* window, quint32 bits);

// Program-wide list of font families, empty at start; BUILDFONTLIST appends to it.
extern QStringList GFUENTES;
// Appends every scalable (TrueType-like) font family the system offers to GFUENTES, names cut
// to 31 characters; never clears it. Returns GFUENTES.
QStringList& BUILDFONTLIST(gui::Window* window);

// The first shell (MDI main) window up the owner chain of `window`; nullptr when none.
gui::ShellWindow* GETSHELLWINDOW(gui::Window* window);

// Sends the text followed by CR LF to the debug output (standard error).
void OUTPUTDEBUGSTR(const QString& text);
