#pragma once

// Declares the shell's window classes and their named methods in the class registry: the main
// window with its commands, the general-data window, About, the splash, the backup dialog and
// the restore dialog; and the template kinds of the grid and the edit library.
// Called once at start, before the main window is made; calling it again changes nothing.
void RegisterShellClasses();
