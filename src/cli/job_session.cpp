#include "cli/job_session.h"

#include "cli/commands.h"
#include "jobs/job_runner.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace varnock {

namespace {

// Twice as often as a reader needs to see that the job moves on.
constexpr std::chrono::milliseconds TICK_INTERVAL { 250 };

void waitUntilIdleFor(const JobFlags& flags, std::chrono::milliseconds interval) {
    const auto until = std::chrono::steady_clock::now() + interval;
    while (flags.busy && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// A signal handler can reach nothing else.
std::atomic<bool>* g_stopFlag { nullptr };
volatile std::sig_atomic_t g_stoppedBy { 0 };

extern "C" void requestStop(int signal) {
    g_stoppedBy = signal;
    if (g_stopFlag)
        g_stopFlag->store(true);
}

} // namespace

JobRun runJobToEnd(std::unique_ptr<JobRequest> request, JobFlags& flags,
                   const std::function<void()>& tick) {
    static_assert(std::atomic<bool>::is_always_lock_free, "the stop flag is set from a signal");
    if (startJob(std::move(request)) != JobStart::Started) {
        std::fputs("varnock-cli: the job thread could not be started\n", stderr);
        return {};
    }
    g_stoppedBy = 0;
    // The job cleared the stop flag as it started; only now may Ctrl-C set it.
    g_stopFlag = &flags.stop;
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    if (tick) {
        while (flags.busy) {
            tick();
            waitUntilIdleFor(flags, TICK_INTERVAL);
        }
    }
    waitUntilIdle(flags);
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    g_stopFlag = nullptr;
    return { true, g_stoppedBy };
}

int exitStatus(const JobRun& run, const CliWindow& window) {
    if (!run.started)
        return EXIT_NOT_STARTED;
    if (run.stoppedBy != 0)
        return 128 + run.stoppedBy;
    return window.anythingFailed() ? EXIT_FAILED : EXIT_DONE;
}

} // namespace varnock
