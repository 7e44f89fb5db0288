#pragma once

#include "shell/ini_filespec.h"

// The system profile "WIN.INI", which holds the printer entries. Here it is a profile file in
// the program's configuration folder (the system's configuration location + "Talvenora SA"),
// created with the folder on the first write. Values read back as the profile gives them (no
// trimming of its own); CREATE does nothing.
class WININIFILESPEC : public INIFILESPEC {
public:
    WININIFILESPEC();

    // The folder that holds "WIN.INI" (the program's configuration folder).
    static QString WindowsFolder();

    QString GETSTRING(const QString& section, const QString& key) const override;
    bool WRITESTRING(const QString& section, const QString& key, const QString& value) override;
};
