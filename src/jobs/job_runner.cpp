#include "jobs/job_runner.h"

#include "jobs/maintenance_jobs.h"
#include "platform/text_format.h"
#include "search/search_job.h"

#include <chrono>
#include <system_error>
#include <thread>

namespace varnock {

namespace {

void showThreadCount(JobEvents& events, int count) {
    events.threadText(formatText("thread=%d", count));
}

} // namespace

JobStart startJob(std::unique_ptr<JobRequest> request) {
    JobFlags& flags = *request->flags;
    bool idle = false;
    if (!flags.busy.compare_exchange_strong(idle, true))
        return JobStart::Refused;
    flags.stop = false;
    try {
        std::thread(jobThreadProc, std::move(request)).detach();
    } catch (const std::system_error&) {
        // The thread never ran: the request went with it, and the program is idle again.
        flags.busy = false;
        return JobStart::Failed;
    }
    return JobStart::Started;
}

void waitUntilIdle(JobFlags& flags) {
    // The job thread only stores the flag, touching nothing after it falls, so there is no
    // notification to wait for; the front ends that wait would not notice a millisecond.
    while (flags.busy)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void jobThreadProc(std::unique_ptr<JobRequest> request) {
    SearchProgress& progress = *request->progress;
    JobEvents& events = *request->events;
    JobFlags& flags = *request->flags;
    showThreadCount(events, ++flags.threadCount);
    progress.resetNotFollowed();
    if (const auto* search = std::get_if<SearchRequest>(&request->work))
        runSearch(*search, flags.stop, events, progress);
    else if (const auto* putBack = std::get_if<PutBackRequest>(&request->work))
        putBackItems(*putBack->trash, putBack->items, &flags.stop,
                     [&](std::size_t position, const PutBackResult& result) {
                         events.itemPutBack(position, result);
                     });
    else
        runMaintenanceJob(*request, progress);
    showThreadCount(events, --flags.threadCount);
    // The last touch of anything shared: the request is the thread's own.
    flags.busy = false;
}

} // namespace varnock
