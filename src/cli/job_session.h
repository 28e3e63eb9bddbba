#pragma once

#include "jobs/job_request.h"
#include "search/search_progress.h"

#include <memory>

namespace varnock {

// Runs one job on its job thread as the desktop program would, and waits for its end. Ctrl-C sets
// the stop flag, so the job winds down as the Stop button makes it. False, after saying so, when
// the thread could not be started.
bool runJobToEnd(std::unique_ptr<JobRequest> request, JobFlags& flags);

} // namespace varnock
