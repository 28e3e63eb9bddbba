#include "cli/job_session.h"

#include "jobs/job_runner.h"

#include <csignal>
#include <cstdio>

namespace varnock {

namespace {

// A signal handler can reach nothing else.
std::atomic<bool>* g_stopFlag { nullptr };

extern "C" void requestStop(int) {
    if (g_stopFlag)
        g_stopFlag->store(true);
}

} // namespace

bool runJobToEnd(std::unique_ptr<JobRequest> request, JobFlags& flags) {
    static_assert(std::atomic<bool>::is_always_lock_free, "the stop flag is set from a signal");
    if (startJob(std::move(request)) != JobStart::Started) {
        std::fputs("varnock-cli: the job thread could not be started\n", stderr);
        return false;
    }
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
    return true;
}

} // namespace varnock
