#pragma once

#include "platform/file_system_view.h"
#include "search/job_events.h"

#include <optional>
#include <string>

namespace varnock {

// Whether path, as view sees it, still is the file that was stamped `expected`.
bool stillIs(const FileSystemView& view, const std::string& path, const FileStamp& expected);

// Call after the trash reported moving request.path, which was `moved` when compared. Two views
// of one file through different mounts (a FUSE view, an overlay) have identities of their own,
// so the pair may have been one file and the move took its only copy. When the kept file is no
// longer there as compared (`keptExpected`), or is the moved file seen through another mount, the
// moved file is put back from the trash and the reason, naming both files, returned; none when
// the kept copy is safe. Both files are looked at through view.
std::optional<std::string> lostKeptCopy(const FileSystemView& view, const RecycleRequest& request,
                                        const FileStamp& moved, const FileStamp& keptExpected);

} // namespace varnock
