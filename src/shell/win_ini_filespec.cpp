/*
 * Places the WIN.INI profile in a per-user configuration folder and makes sure the folder exists
 * before a write.
 */
#include "shell/win_ini_filespec.h"

#include <QDir>
#include <QStandardPaths>

WININIFILESPEC::WININIFILESPEC() : INIFILESPEC(WindowsFolder() + QStringLiteral("/WIN.INI")) {}

QString WININIFILESPEC::WindowsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Talvenora SA");
}

QString WININIFILESPEC::GETSTRING(const QString& section, const QString& key) const {
    return Profile().GetString(section, key);
}

bool WININIFILESPEC::WRITESTRING(const QString& section, const QString& key,
                                 const QString& value) {
    // mkpath also succeeds when the folder already exists, so it can run before each write. If it
    // fails, the error is reported and nothing is written.
    if (!QDir().mkpath(PATH())) {
        return Report(
            core::Status::Worded(core::Status::Code::kIoError,
                                 QStringLiteral("No se pudo crear la carpeta %1").arg(PATH())));
    }
    return INIFILESPEC::WRITESTRING(section, key, value);
}
