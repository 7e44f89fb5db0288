#include "program/program_classes.h"
#include "started_program.h"

// Tests of the folders above the shell start the program with every folder's classes, as
// main() does.
void RegisterStartedProgramClasses() { RegisterProgramClasses(); }
