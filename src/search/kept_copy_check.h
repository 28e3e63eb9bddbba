#pragma once

#include "platform/file_system_view.h"
#include "platform/trash.h"
#include "search/job_events.h"

#include <optional>
#include <string>
#include <vector>

namespace varnock {

// Whether path, as view sees it, still is the file that was stamped `expected`.
bool stillIs(const FileSystemView& view, const std::string& path, const FileStamp& expected);

// A file as an open of it finds it: the stamp of the file opened and its first bytes. A look at
// a path may be answered from a cache (a FUSE mount's attributes, NFS), an open and a read reach
// the file system behind it.
struct OpenedFile {
    FileStamp stamp;
    std::vector<unsigned char> head;
    bool operator==(const OpenedFile&) const = default;
};

// None when the file cannot be opened.
std::optional<OpenedFile> openAndRead(const std::string& path);

// Call after the trash reported moving request.path, which was `moved` when compared; `kept` is
// what openAndRead found of the kept file just before the move. Two views of one file through
// different mounts (a FUSE view, an overlay) have identities of their own, so the pair may have
// been one file and the move took its only copy. When the kept file cannot be opened any more, is
// not the compared file or does not begin with the same bytes, or is the moved file seen through
// another mount, the moved file is put back from the trash and the reason, naming both files,
// returned; none when the kept copy is safe. The moved file is looked at through view, found and
// put back through trash.
std::optional<std::string> lostKeptCopy(const FileSystemView& view, Trash& trash,
                                        const RecycleRequest& request, const FileStamp& moved,
                                        const OpenedFile& kept);

} // namespace varnock
