#pragma once

#include "search/image_catalog.h"
#include "search/job_events.h"
#include "search/search_progress.h"

namespace varnock {

// Moves one file of a similar pair to the job's trash on the job thread, counts the attempt and
// shows the status line naming it. The file goes only if it still is the file that was compared
// (`expected`) in the folder it was found in (`folderIdentity`) and the file that stays still is
// its copy (`keptExpected`); when either changed since then, the file stays and counts as failed.
// When the kept file is not there as compared after the move, the moved file is put back from the
// trash and the pair counts as failed.
void recycleFile(SearchProgress& progress, ImageCatalog& catalog, const RecycleRequest& request,
                 const FileIdentity& folderIdentity, const FileStamp& expected,
                 const FileStamp& keptExpected);

} // namespace varnock
