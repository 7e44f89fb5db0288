#pragma once

#include <QString>

// The folders named in section "Directorios" of the settings file "Marquell.ini", read once at
// start: "Tablas" (the report catalogue's report files), "Reportes" and "Interfase".
extern QString GDIRTABLAS;
extern QString GDIRREPORTES;
extern QString GDIRINTERFASE;

// Reads the three settings, in that order, from "Marquell.ini" in the current folder, each
// trimmed; a missing file, section or key gives "".
void ReadFolderSettings();
