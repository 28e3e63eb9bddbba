#pragma once

#include "jobs/job_request.h"

#include <memory>

namespace varnock {

enum class JobStart { Started, Refused, Failed };

// Window thread only. Refuses while a job runs; otherwise sets the busy flag, clears the stop
// flag and runs the request on a new job thread, which owns it from then on. When no thread can
// be started the busy flag falls again and the request is freed.
JobStart startJob(std::unique_ptr<JobRequest> request);

// Returns once no job runs. For the headless front end and tests; the window thread never waits.
void waitUntilIdle(JobFlags& flags);

// The body of every job thread.
void jobThreadProc(std::unique_ptr<JobRequest> request);

} // namespace varnock
