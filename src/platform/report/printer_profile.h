#pragma once

#include <vector>

#include <QString>

#include "platform/core/status.h"

// The printer profile: the profile file (the program's "WIN.INI") that lists the printers in
// section "devices" (key: the printer's name; value: driver and port separated by ",") and
// names the default printer in the "device" entry of section "windows" (name, driver and
// port separated by ","). The program's print dialogs change the default there, at once and
// without touching the system's own default; the engine prints on the printer it names.
namespace report {

// A printer as the profile lists it.
struct PrinterEntry {
    QString name;
    QString driver;
    QString port;

    // "name,driver,port", the form of the "device" entry.
    QString DeviceEntry() const;
};

class PrinterProfile {
public:
    // REQUIRES: `path` is the profile file (it need not exist yet).
    explicit PrinterProfile(QString path) : m_path(std::move(path)) {}

    const QString& path() const { return m_path; }

    // Makes section "devices" list exactly `printers` (keys of other printers are removed,
    // other lines kept). The "device" entry stays when it names a listed printer (the user's
    // choice); otherwise it becomes `systemDefault`'s entry when that printer is listed, and
    // is removed when none is (no printers at all: both sections are left empty). A printer
    // whose name cannot be a profile key ("=", a leading ";" or "[") is not listed.
    // IoError naming the file when it cannot be written.
    core::Status Fill(const std::vector<PrinterEntry>& printers, const QString& systemDefault);
    // Fill with the printers the system offers (CUPS through QPrinterInfo).
    core::Status FillFromSystem();

    // The "device" entry of section "windows" ("" when missing), and its printer's name: the
    // longest listed printer name that starts the entry before a ",", else the text before
    // its first ",".
    QString DeviceEntry() const;
    QString DefaultPrinterName() const;

    // The printers the system offers, with the system's default printer's name in `*def`.
    static std::vector<PrinterEntry> SystemPrinters(QString* def);

    // The profile the engine prints by ("" = none: the system's default printer is used).
    static void SetCurrentPath(const QString& path);
    static QString CurrentPath();

private:
    QString m_path;
};

}  // namespace report
