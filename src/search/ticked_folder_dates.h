#pragma once

#include "platform/file_system_view.h"
#include "search/job_events.h"

#include <vector>

namespace varnock {

// Job thread. Reads the times of every ticked row's folder anew and reports them at once, so
// that a slow disk holds up the job, never the window. Rows that are unticked, name no directory
// or cannot be read keep their dates. The folders are looked at through view.
void sendTickedFolderDates(const std::vector<FolderRow>& rows, ListId list, JobEvents& events,
                           const FileSystemView& view = systemFileSystem());

} // namespace varnock
