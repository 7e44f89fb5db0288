#include "shell/printer_profile_setup.h"

#include <QDir>

#include "platform/notify/notifier.h"
#include "platform/report/printer_profile.h"
#include "shell/win_ini_filespec.h"

bool SetUpPrinterProfile() {
    const WININIFILESPEC profile;
    report::PrinterProfile::SetCurrentPath(profile.FULLPATH());
    // The configuration folder is made on the first start.
    core::Status filled =
        QDir().mkpath(profile.PATH())
            ? report::PrinterProfile(profile.FULLPATH()).FillFromSystem()
            : core::Status::IoError(
                  QStringLiteral("No se pudo crear la carpeta %1").arg(profile.PATH()));
    if (filled.ok()) return true;
    notify::CurrentNotifier().Error(filled.message(), QStringLiteral("Talvenora SA"));
    return false;
}
