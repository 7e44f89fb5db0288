#pragma once

#include <cstdint>
#include <cstring>

#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <valgrind/callgrind.h>

// Instructions spent in the measured part of a benchmark, counted two ways:
// - the processor's own counter (perf_event_open, this process's user-space instructions),
//   when the kernel offers one: the benchmark prints it as a counter beside the time;
// - under callgrind, the measured part switches collection on and off, so a run started with
//   `--collect-atstart=no` counts that part alone (bench/instructions does that and divides
//   by the keys). Virtual machines often have no hardware counter; callgrind always works.
class InstructionCount {
public:
    InstructionCount() {
        if (RUNNING_ON_VALGRIND) return;
        perf_event_attr attr;
        std::memset(&attr, 0, sizeof attr);
        attr.size = sizeof attr;
        attr.type = PERF_TYPE_HARDWARE;
        attr.config = PERF_COUNT_HW_INSTRUCTIONS;
        attr.disabled = 1;
        attr.exclude_kernel = 1;
        attr.exclude_hv = 1;
        m_fd = int(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
    }
    ~InstructionCount() {
        if (m_fd >= 0) close(m_fd);
    }
    InstructionCount(const InstructionCount&) = delete;
    InstructionCount& operator=(const InstructionCount&) = delete;

    // Whether count() means anything (a hardware counter was opened).
    bool available() const { return m_fd >= 0; }

    void Start() {
        if (RUNNING_ON_VALGRIND) {
            CALLGRIND_TOGGLE_COLLECT;
        } else if (m_fd >= 0) {
            ioctl(m_fd, PERF_EVENT_IOC_ENABLE, 0);
        }
    }
    void Stop() {
        if (RUNNING_ON_VALGRIND) {
            CALLGRIND_TOGGLE_COLLECT;
        } else if (m_fd >= 0) {
            ioctl(m_fd, PERF_EVENT_IOC_DISABLE, 0);
        }
    }
    // Instructions counted between all Start/Stop pairs so far.
    uint64_t count() const {
        uint64_t n = 0;
        if (m_fd < 0 || read(m_fd, &n, sizeof n) != sizeof n) return 0;
        return n;
    }

private:
    int m_fd = -1;
};
