// A shared library whose version function fills the record and then reports a failure, so
// the reader must keep the numbers it had.
#include <cstdint>

#include "version_record.h"

extern "C" __attribute__((visibility("default"))) int32_t DllGetVersion(VersionRecord* info) {
    info->major = 9;
    info->minor = 9;
    info->build = 9;
    info->platform = 2;
    return 1;
}
