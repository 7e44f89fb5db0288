/*
 * Keeps three folder names in globals, which are empty until ReadFolderSettings has run; a further
 * call overwrites all three.
 */
#include "shell/folder_settings.h"

#include "shell/ini_filespec.h"

QString GDIRTABLAS;
QString GDIRREPORTES;
QString GDIRINTERFASE;

void ReadFolderSettings() {
    // The bare name is completed with the folder current at this moment, so a change of folder
    // must not come before this call.
    const INIFILESPEC settings(QStringLiteral("Marquell.ini"));
    const QString section = QStringLiteral("Directorios");
    GDIRTABLAS = settings.GETSTRING(section, QStringLiteral("Tablas")).trimmed();
    GDIRREPORTES = settings.GETSTRING(section, QStringLiteral("Reportes")).trimmed();
    GDIRINTERFASE = settings.GETSTRING(section, QStringLiteral("Interfase")).trimmed();
}
