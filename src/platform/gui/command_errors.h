#pragma once

#include <exception>
#include <functional>

#include <QString>

// One catch where a command starts. Every entry from the event loop into program code (a
// routed command, a push button, a window event such as EDITCHANGE, a grid's cell edit, a
// timer, the end of a report run) runs under RunGuarded, so an exception thrown by the
// program abandons that command only: the handler shows it and the program goes on. An
// exception never crosses Qt's event loop.
//
// The program installs its handler once at start (the error dialog and the log); the platform
// knows nothing of the program's error type, so the handler receives the exception itself.
namespace gui {

// Receives an exception caught at the start of a command and `where` (the command's or the
// event's name).
using CommandErrorHandler = std::function<void(std::exception_ptr error, const QString& where)>;

// Installs `handler` (an empty one: the platform's own, which writes a warning to the log)
// and returns the previous one.
CommandErrorHandler SetCommandErrorHandler(CommandErrorHandler handler);

// Runs `fn`. The outermost guard of the running event loop catches whatever `fn` throws,
// hands it to the handler and returns false; a guard inside another one of the same event
// loop lets the exception go on to the outer one, so a command is abandoned as a whole.
// A modal dialog's loop starts afresh: commands inside it are caught there.
bool RunGuarded(const QString& where, const std::function<void()>& fn);

// The text of an exception caught by a guard: what() of a std::exception, else a general
// text.
QString ExceptionText(std::exception_ptr error);

}  // namespace gui
