#pragma once

#include <cstdint>

// The record a library's DllGetVersion fills, laid out as the version reader expects it.
struct VersionRecord {
    uint32_t size;
    uint32_t major;
    uint32_t minor;
    uint32_t build;
    uint32_t platform;
};
