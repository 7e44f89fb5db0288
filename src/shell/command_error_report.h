#pragma once

#include <exception>

#include <QString>

class ProgramError;

// The program's answer to an error that reached the start of a command (a menu item, a
// button, a window or grid event, a timer, the end of a report run): the error goes into the
// log (LOGFILE, DUMPERROR) and shows in the error dialog (MSGERROR, modeless, over the main
// window), and the program goes on.
//
// ProgramError is logged as it is; any other exception as a ProgramError whose description is
// its text and whose operation is the command's name.
void ReportCommandError(std::exception_ptr error, const QString& where);

// Installs ReportCommandError as the window layer's handler (gui::SetCommandErrorHandler).
// Called by APP at start; calling it again changes nothing.
void InstallCommandErrorReport();

// The program's error for an exception caught at the start of command `where`.
ProgramError ProgramErrorOf(std::exception_ptr error, const QString& where);
