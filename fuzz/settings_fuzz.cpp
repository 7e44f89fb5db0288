// Settings files: the input is a profile file ("Marquell.ini"); its sections and keys are
// read, a key is written and another removed. Any status will do; a crash, a hang or a
// sanitizer report is a fault.
#include "fuzz_support.h"
#include "platform/gui/profile_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzz::FreshFolder() + QStringLiteral("/Marquell.ini");
    fuzz::WriteFile(path, fuzz::Bytes(data, size));
    gui::ProfileFile ini(path);
    for (const QString& section : {QStringLiteral("Directorios"), QStringLiteral("Directories")}) {
        for (const QString& key : ini.Keys(section)) {
            (void)ini.GetString(section, key);
            (void)ini.GetInt(section, key, 7);
        }
        (void)ini.HasSection(section);
    }
    (void)ini.GetString(QStringLiteral("Directorios"), QStringLiteral("Tablas"));
    (void)ini.WriteString(QStringLiteral("Directorios"), QStringLiteral("Tablas"),
                          QStringLiteral("C:\\Talvenora\\Reportes"));
    (void)ini.DeleteKey(QStringLiteral("Directorios"), QStringLiteral("Interfase"));
    (void)ini.DeleteSection(QStringLiteral("Directories"));
    (void)ini.GetString(QStringLiteral("Directorios"), QStringLiteral("Tablas"));
    return 0;
}
