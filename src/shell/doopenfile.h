#pragma once

#include <QString>

namespace gui {
class Window;
}
class STDDATAWINDOW;

// Opens one table file in a browse window in form view, owned by `oShell` (the main window),
// or refuses it with the box "File Open Error" and no window: a name that does not end in
// ".DBF" (any case) is "Not a DBF file"; a name that is no regular file, or a table that does
// not open (damaged header, sizes beyond the file, a missing memo file), gives the reason.
// Returns the window, or nullptr when refused.
STDDATAWINDOW* DOOPENFILE(gui::Window* oShell, const QString& cFile, bool lReadOnly = false);

// The main window's file-open command: asks for a table ("*.dbf") and opens the chosen one
// with DOOPENFILE. The file request has no read-only choice, so the table opens for writing.
void FILEOPEN(gui::Window* oShell);

// Declares STDDATAWINDOW with its commands, the methods DOOPENFILE (file, read-only) and
// FILEOPEN of the main window's class, and the grid's control kind. Called once at start.
void RegisterBrowseWindow();
