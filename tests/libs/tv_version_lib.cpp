// A shared library that reports its version as the version reader expects: the record's
// size must be 20, and the answer is 0 with version 6.1, build 7601 on platform 2.
#include <cstdint>

#include "version_record.h"

extern "C" __attribute__((visibility("default"))) int32_t DllGetVersion(VersionRecord* info) {
    if (info == nullptr || info->size != sizeof(VersionRecord)) return -1;
    info->major = 6;
    info->minor = 1;
    info->build = 7601;
    info->platform = 2;
    return 0;
}
