#include "jobs/job_runner.h"

#include "jobs/maintenance_jobs.h"
#include "search/image_catalog.h"
#include "search/search_passes.h"
#include "search/text_format.h"

#include <chrono>
#include <system_error>
#include <thread>

namespace varnock {

namespace {

void showThreadCount(SearchWindow& window, int count) {
    window.setThreadText(formatText("thread=%d", count));
}

ImageCatalog makeCatalog(const JobRequest& request, SearchContext& context, ListId list,
                         ResultLine resultLine, int policy) {
    ImageCatalog catalog;
    catalog.stopFlag = &request.flags->stop;
    catalog.list = list;
    catalog.resultLine = resultLine;
    catalog.policy = policy;
    catalog.threshold = request.threshold;
    catalog.context = &context;
    return catalog;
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
    SearchWindow& window = *request->window;
    JobFlags& flags = *request->flags;
    showThreadCount(window, ++flags.threadCount);
    progress.resetNotFollowed();
    switch (request->kind) {
    case JobKind::JOB_DELETE_EMPTY_SUBFOLDERS:
    case JobKind::JOB_FOLDER_CREATED_OLDEST:
    case JobKind::JOB_FOLDER_MODIFIED_NEWEST:
        runMaintenanceJob(*request, progress);
        break;
    case JobKind::JOB_FIND_SIMILAR:
        runSearchJob(*request, progress);
        break;
    }
    showThreadCount(window, --flags.threadCount);
    // The last touch of anything shared: the request is the thread's own.
    flags.busy = false;
}

void runSearchJob(JobRequest& request, SearchProgress& progress) {
    SearchContext context { request.window, request.decoder, {}, request.tuning };
    const std::atomic<bool>& stop = request.flags->stop;
    ImageCatalog catalogA =
        makeCatalog(request, context, ListId::A, ResultLine::PassA, request.policyA);
    ImageCatalog catalogB =
        makeCatalog(request, context, ListId::B, ResultLine::PassB, request.policyB);
    for (const ResultLine line : { ResultLine::PassA, ResultLine::PassB, ResultLine::CrossPass })
        request.window->setResultLine(line, ResultText::Cleared, "");
    if (!stop && (request.policyA != POLICY_NONE || request.policyAB != POLICY_NONE)) {
        progress.passNumber = 1;
        runWithinListPass(catalogA, progress);
    }
    if (!stop && (request.policyB != POLICY_NONE || request.policyAB != POLICY_NONE)) {
        progress.passNumber = 2;
        runWithinListPass(catalogB, progress);
    }
    if (!stop && request.policyAB != POLICY_NONE) {
        for (ImageCatalog* catalog : { &catalogA, &catalogB }) {
            catalog->policy = request.policyAB;
            catalog->resultLine = ResultLine::CrossPass;
        }
        progress.passNumber = 3;
        runCrossListPass(catalogA, progress, catalogB);
    }
    request.window->setStatusText("");
    releaseCatalog(catalogA);
    releaseCatalog(catalogB);
}

} // namespace varnock
