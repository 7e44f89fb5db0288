#pragma once

#include <QtGlobal>

// How many records a benchmark works on: TALVENORA_BENCH_N when it is set to a positive
// number (the test run's smoke pass sets a tiny one), else the size the goal names.
inline int BenchRecordCount(int goalSize) {
    const int n = qEnvironmentVariableIntValue("TALVENORA_BENCH_N");
    return n > 0 ? n : goalSize;
}
