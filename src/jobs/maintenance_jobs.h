#pragma once

#include "jobs/job_request.h"
#include "platform/file_system.h"

#include <string>
#include <string_view>

namespace varnock {

// Shown in the first part of the status bar when kind 7 runs where a folder's creation time
// cannot be set: the job then changes nothing and says so.
inline constexpr std::string_view CREATION_TIME_UNSUPPORTED_TEXT =
    "作成日はこのシステムでは設定できません";

// Kind 6: every empty subfolder below folder goes to the window's trash; folder itself stays.
// A folder's own empty descendants are tried before the folder, and the direct subfolders of a
// folder are tried in listing order once its whole listing has been walked, each tested for
// emptiness at that moment. A level whose walk ends with the stop flag set deletes nothing. In a
// dry run each folder is still handed to the window, and one whose every entry was handed over
// counts as empty, so the same folders are named as in a real run.
void deleteEmptySubfolders(const std::string& folder, const JobRequest& request);

// Kinds 7 and 8: merges into oldest (kind 7) or newest (kind 8) the last-write time of every file
// below folder, a time of 0 meaning none. Each subfolder with a file below it is stamped with its
// own subtree's value as soon as its walk ends; every stamp, and in a dry run every stamp that
// would be made, is reported to the window.
void collectContentTimes(const std::string& folder, const JobRequest& request, FileTime& oldest,
                         FileTime& newest);

// Runs kinds 6, 7 and 8 as the job thread does, the starting folder's stamp and the date update
// of its row included. Any other kind does nothing. The request must carry flags, a window and the
// progress. The walks follow no link below the folder and stay on its file system (walkFolderTree);
// what they passed over is added to the progress.
void runMaintenanceJob(const JobRequest& request, SearchProgress& progress);

} // namespace varnock
