#pragma once

// Declares the window classes of every program folder above the shell (recipes, menus,
// purchasing, reports), so that their commands can create them by name. The shell's own
// classes are declared by APP; this one place keeps the shell from depending on the folders
// built on it. Called by main() and by the test helpers that start the program; calling it
// again is harmless.
void RegisterProgramClasses();
