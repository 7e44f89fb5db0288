/*
 * Points the report engine at the program's own profile, then creates its folder and fills it,
 * turning either failure into one message and a false result.
 */
#include "shell/printer_profile_setup.h"

#include <QDir>

#include "data/fault_text.h"
#include "platform/notify/notifier.h"
#include "platform/report/printer_profile.h"
#include "shell/win_ini_filespec.h"

bool SetUpPrinterProfile() {
    const WININIFILESPEC profile;
    // Set before anything can fail, so the engine uses this path even when filling it does not
    // succeed.
    report::PrinterProfile::SetCurrentPath(profile.FULLPATH());
    // The configuration folder is made on the first start.
    core::Status filled =
        QDir().mkpath(profile.PATH())
            ? report::PrinterProfile(profile.FULLPATH()).FillFromSystem()
            : core::Status::Worded(
                  core::Status::Code::kIoError,
                  QStringLiteral("No se pudo crear la carpeta %1").arg(profile.PATH()));
    if (filled.ok()) return true;
    notify::CurrentNotifier().Error(FaultText(filled), QStringLiteral("Talvenora SA"));
    return false;
}
