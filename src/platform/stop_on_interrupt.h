#pragma once

#include <atomic>

namespace varnock {

// While it lives, Ctrl-C (and on Linux SIGTERM) sets stop instead of ending the program, so a job
// winds down as the Stop button makes it. One at a time.
class StopOnInterrupt {
public:
    explicit StopOnInterrupt(std::atomic<bool>& stop);
    ~StopOnInterrupt();
    StopOnInterrupt(const StopOnInterrupt&) = delete;
    StopOnInterrupt& operator=(const StopOnInterrupt&) = delete;

    // The number of the signal that set stop (SIGINT for Ctrl-C, also on Windows), or 0.
    int stoppedBy() const;
};

} // namespace varnock
