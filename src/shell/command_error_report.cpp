/*
 * Turns an exception caught at the start of a command into a ProgramError, writes it to the log,
 * then opens the error dialog. Logging comes first, so the record does not depend on the dialog.
 */
#include "shell/command_error_report.h"

#include "data/program_error.h"
#include "platform/gui/app.h"
#include "platform/gui/command_errors.h"
#include "platform/gui/shell_window.h"
#include "shell/logfile.h"
#include "shell/msgerror.h"

ProgramError ProgramErrorOf(std::exception_ptr error, const QString& where) {
    try {
        // Rethrowing is how the type behind an exception_ptr is found. A null pointer, like any
        // foreign exception, ends at the last return.
        if (error) std::rethrow_exception(error);
    } catch (const ProgramError& e) {
        ProgramError copy = e;
        // An error without an operation takes the command's name and keeps its description and
        // file name.
        if (copy.operation().isEmpty()) return ProgramError(e.description(), where, e.fileName());
        return copy;
    } catch (...) {
    }
    return ProgramError(gui::ExceptionText(error), where);
}

void ReportCommandError(std::exception_ptr error, const QString& where) {
    const ProgramError e = ProgramErrorOf(error, where);
    LOGFILE log(QVariant(), QVariant(true));
    log.DUMPERROR(e);

    gui::App* app = gui::App::Instance();
    gui::Window* owner = app ? app->mainWindow() : nullptr;
    QVariantList texts{e.operation(), e.description()};
    auto* dialog = new MSGERROR(owner, 0, nullptr, &texts);
    dialog->Show();
}

void InstallCommandErrorReport() { gui::SetCommandErrorHandler(ReportCommandError); }
