#include "platform/report/printer_profile.h"

#include <algorithm>

#include <QPrinterInfo>

#include "platform/gui/profile_file.h"

namespace report {
namespace {

const QString kDevices = QStringLiteral("devices");
const QString kWindows = QStringLiteral("windows");
const QString kDevice = QStringLiteral("device");

QString& Current() {
    static QString path;
    return path;
}

// Whether `name` reads back as the same key from a profile line.
bool UsableAsKey(const QString& name) {
    return !name.isEmpty() && name == name.trimmed() && !name.contains(QLatin1Char('=')) &&
           !name.contains(QLatin1Char('\n')) && !name.contains(QLatin1Char('\r')) &&
           !name.startsWith(QLatin1Char(';')) && !name.startsWith(QLatin1Char('['));
}

// A value part of an entry: the entry's parts are separated by ",", so none may hold one.
QString EntryPart(const QString& text) {
    return QString(text).replace(QLatin1Char(','), QLatin1Char(' ')).simplified();
}

}  // namespace

QString PrinterEntry::DeviceEntry() const {
    return name + QLatin1Char(',') + driver + QLatin1Char(',') + port;
}

core::Status PrinterProfile::Fill(const std::vector<PrinterEntry>& printers,
                                  const QString& systemDefault) {
    gui::ProfileFile profile(m_path);
    std::vector<PrinterEntry> listed;
    for (const PrinterEntry& p : printers) {
        if (UsableAsKey(p.name)) listed.push_back(p);
    }
    auto find = [&listed](const QString& name) {
        return std::find_if(listed.begin(), listed.end(), [&name](const PrinterEntry& p) {
            return p.name.compare(name, Qt::CaseInsensitive) == 0;
        });
    };
    for (const QString& key : profile.Keys(kDevices)) {
        if (find(key) != listed.end()) continue;
        if (core::Status s = profile.DeleteKey(kDevices, key); !s.ok()) return s;
    }
    for (const PrinterEntry& p : listed) {
        const QString value = p.driver + QLatin1Char(',') + p.port;
        if (profile.Find(kDevices, p.name) == value) continue;
        if (core::Status s = profile.WriteString(kDevices, p.name, value); !s.ok()) return s;
    }
    if (find(DefaultPrinterName()) != listed.end()) return core::Status::Ok();
    const auto def = find(systemDefault);
    if (def != listed.end()) return profile.WriteString(kWindows, kDevice, def->DeviceEntry());
    if (!profile.Find(kWindows, kDevice)) return core::Status::Ok();
    return profile.DeleteKey(kWindows, kDevice);
}

core::Status PrinterProfile::FillFromSystem() {
    QString def;
    const std::vector<PrinterEntry> printers = SystemPrinters(&def);
    return Fill(printers, def);
}

QString PrinterProfile::DeviceEntry() const {
    return gui::ProfileFile(m_path).GetString(kWindows, kDevice);
}

QString PrinterProfile::DefaultPrinterName() const {
    const QString entry = DeviceEntry();
    // A name may itself hold a ",": a listed printer whose name starts the entry wins.
    QString best;
    for (const QString& key : gui::ProfileFile(m_path).Keys(kDevices)) {
        if (key.size() > best.size() &&
            entry.startsWith(key + QLatin1Char(','), Qt::CaseInsensitive)) {
            best = key;
        }
    }
    return best.isEmpty() ? entry.section(QLatin1Char(','), 0, 0).trimmed() : best;
}

std::vector<PrinterEntry> PrinterProfile::SystemPrinters(QString* def) {
    std::vector<PrinterEntry> out;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
        // CUPS has no driver and port in the Windows sense: the print system stands for the
        // driver and the printer's location (or IPP, how CUPS reaches it) for the port.
        const QString location = EntryPart(info.location());
        out.push_back({info.printerName(), QStringLiteral("CUPS"),
                       location.isEmpty() ? QStringLiteral("IPP") : location});
    }
    if (def) *def = QPrinterInfo::defaultPrinterName();
    return out;
}

void PrinterProfile::SetCurrentPath(const QString& path) { Current() = path; }

QString PrinterProfile::CurrentPath() { return Current(); }

}  // namespace report
