#include "started_program.h"

// The shell's tests stand below the program folders: the shell declares its own classes.
void RegisterStartedProgramClasses() {}
