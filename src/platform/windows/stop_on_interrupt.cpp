#include "platform/stop_on_interrupt.h"

#include <csignal>
#include <windows.h>

namespace varnock {

namespace {

// The console calls the handler on a thread of its own, which can reach nothing else.
std::atomic<bool>* g_stopFlag { nullptr };
std::atomic<int> g_stoppedBy { 0 };

BOOL WINAPI requestStop(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
    // As a shell counts Ctrl-C, so that the exit status is the one Linux gives.
    g_stoppedBy = SIGINT;
    if (g_stopFlag)
        g_stopFlag->store(true);
    return TRUE;
}

} // namespace

StopOnInterrupt::StopOnInterrupt(std::atomic<bool>& stop) {
    g_stoppedBy = 0;
    g_stopFlag = &stop;
    SetConsoleCtrlHandler(requestStop, TRUE);
}

StopOnInterrupt::~StopOnInterrupt() {
    SetConsoleCtrlHandler(requestStop, FALSE);
    g_stopFlag = nullptr;
}

int StopOnInterrupt::stoppedBy() const {
    return g_stoppedBy;
}

} // namespace varnock
