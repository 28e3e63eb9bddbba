#include "cli/job_session.h"

#include "cli/commands.h"
#include "cli/standard_output.h"
#include "jobs/job_runner.h"
#include "platform/stop_on_interrupt.h"
#include "texts/translation.h"

#include <chrono>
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

} // namespace

JobRun runJobToEnd(std::unique_ptr<JobRequest> request, JobFlags& flags,
                   const std::function<void()>& tick) {
    if (startJob(std::move(request)) != JobStart::Started) {
        std::fprintf(stderr, "varnock-cli: %s\n", cliText("the job thread could not be started"));
        return {};
    }
    // The job cleared the stop flag as it started; only now may Ctrl-C set it.
    const StopOnInterrupt interrupt(flags.stop);
    stopOnOutputFailure(&flags.stop);
    if (tick) {
        while (flags.busy) {
            tick();
            waitUntilIdleFor(flags, TICK_INTERVAL);
        }
    }
    waitUntilIdle(flags);
    stopOnOutputFailure(nullptr);
    return { true, interrupt.stoppedBy() };
}

int exitStatus(const JobRun& run, const CliWindow& window) {
    if (!run.started)
        return EXIT_NOT_STARTED;
    if (run.stoppedBy != 0)
        return 128 + run.stoppedBy;
    return window.anythingFailed() ? EXIT_FAILED : EXIT_DONE;
}

} // namespace varnock
