#include "shell/windllversion.h"

#include <dlfcn.h>

#include <QFile>

WINDLLVERSION::WINDLLVERSION(const QString& moduleName) { DLL(moduleName); }

const QString& WINDLLVERSION::DLL(const QString& moduleName) {
    m_dllName = moduleName;
    if (moduleName.isEmpty()) return m_dllName;
    // RTLD_NOLOAD only finds a library that is already there; it takes a reference, which
    // is given back below.
    void* handle = ::dlopen(QFile::encodeName(moduleName).constData(), RTLD_LAZY | RTLD_NOLOAD);
    if (!handle) return m_dllName;
    if (auto fn = reinterpret_cast<GetVersionFn>(::dlsym(handle, "DllGetVersion"))) {
        DllVersionInfo info{};
        info.size = sizeof(DllVersionInfo);
        if (fn(&info) == 0) {
            m_major = info.majorVersion;
            m_minor = info.minorVersion;
            m_build = info.buildNumber;
            m_platformId = info.platformId;
        }
    }
    ::dlclose(handle);
    return m_dllName;
}
