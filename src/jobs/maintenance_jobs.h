#pragma once

#include "jobs/job_request.h"
#include "platform/file_system.h"

#include <atomic>
#include <string>

namespace varnock {

// Kind 6: every empty subfolder below folder goes to the trash, deepest first; folder stays.
void deleteEmptySubfolders(const std::string& folder, const std::atomic<bool>& stop,
                           SearchWindow* window);

// Kinds 7 and 8: gathers the oldest (kind 7) or newest (kind 8) last-write time of the files
// below folder, stamping each subfolder on the way.
void collectContentTimes(const std::string& folder, const JobRequest& request, FileTime& oldest,
                         FileTime& newest);

// Runs kinds 6, 7 and 8 as the job thread does, date update included.
void runMaintenanceJob(JobRequest& request, SearchProgress& progress);

} // namespace varnock
