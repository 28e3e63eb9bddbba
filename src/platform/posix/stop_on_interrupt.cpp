#include "platform/stop_on_interrupt.h"

#include <csignal>

namespace varnock {

namespace {

// A signal handler can reach nothing else.
std::atomic<bool>* g_stopFlag { nullptr };
volatile std::sig_atomic_t g_stoppedBy { 0 };

extern "C" void requestStop(int signal) {
    g_stoppedBy = signal;
    if (g_stopFlag)
        g_stopFlag->store(true);
}

} // namespace

StopOnInterrupt::StopOnInterrupt(std::atomic<bool>& stop) {
    static_assert(std::atomic<bool>::is_always_lock_free, "the stop flag is set from a signal");
    g_stoppedBy = 0;
    g_stopFlag = &stop;
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

StopOnInterrupt::~StopOnInterrupt() {
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    g_stopFlag = nullptr;
}

int StopOnInterrupt::stoppedBy() const {
    return g_stoppedBy;
}

} // namespace varnock
