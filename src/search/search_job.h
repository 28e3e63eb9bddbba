#pragma once

#include "search/job_events.h"
#include "search/search_progress.h"
#include "search/search_request.h"

#include <atomic>

namespace varnock {

// The similar-image search: up to three passes, each only when its policy or pass 3's asks for
// it, until stop is set.
void runSearch(const SearchRequest& request, const std::atomic<bool>& stop, JobEvents& events,
               SearchProgress& progress);

} // namespace varnock
