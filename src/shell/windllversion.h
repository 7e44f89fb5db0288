#pragma once

#include <cstdint>

#include <QString>

// The version a shared library reports about itself through its exported function
// "DllGetVersion", read from a library the process has already loaded (it is never loaded for
// this). No caller of the program creates one today.
//
// The exported function takes a pointer to DllVersionInfo with `size` set to 20 and returns 0
// when it filled the record. A library that is not loaded, lacks the export or answers with
// anything but 0 leaves the numbers as they were (0 on a new object).
class WINDLLVERSION {
public:
    // The record the exported function fills: five unsigned 32-bit fields.
    struct DllVersionInfo {
        uint32_t size;
        uint32_t majorVersion;
        uint32_t minorVersion;
        uint32_t buildNumber;
        uint32_t platformId;
    };
    static_assert(sizeof(DllVersionInfo) == 20);
    using GetVersionFn = int32_t (*)(DllVersionInfo*);
    // The platform code of an NT-style platform.
    static constexpr uint32_t kPlatformNt = 2;

    // Reads the version of `moduleName` at once (see DLL).
    explicit WINDLLVERSION(const QString& moduleName = {});

    const QString& DLL() const { return m_dllName; }
    // Keeps the name and reads the version of the library loaded under it: the name it was
    // loaded with (a path, or a file name found through the library search).
    const QString& DLL(const QString& moduleName);

    uint32_t MAJORVERSION() const { return m_major; }
    uint32_t MINORVERSION() const { return m_minor; }
    uint32_t BUILD() const { return m_build; }
    uint32_t PLATFORMID() const { return m_platformId; }
    bool ISWINNT() const { return m_platformId == kPlatformNt; }

private:
    QString m_dllName;
    uint32_t m_major = 0;
    uint32_t m_minor = 0;
    uint32_t m_build = 0;
    uint32_t m_platformId = 0;
};
