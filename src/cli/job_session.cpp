#include "cli/job_session.h"

#include "cli/commands.h"
#include "jobs/job_runner.h"

#include <csignal>
#include <cstdio>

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

JobRun runJobToEnd(std::unique_ptr<JobRequest> request, JobFlags& flags) {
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
