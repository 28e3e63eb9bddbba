#include "search/kept_copy_check.h"

#include "platform/put_back.h"
#include "platform/trash_folders.h"
#include "platform/trash_read_back.h"

#include <sys/stat.h>

namespace varnock {

namespace {

bool sameTimes(const timespec& left, const timespec& right) {
    return left.tv_sec == right.tv_sec && left.tv_nsec == right.tv_nsec;
}

// An overlay keeps answering for a file moved away from below it, as the file now in the trash:
// same inode number, size and times, the change time included, which the move has just set. On
// file systems with coarse times (FAT) a true copy may share the times, never the inode number.
bool isTheTrashedFile(const std::string& keptPath, const std::string& trashedPath) {
    struct stat kept {};
    struct stat trashed {};
    return stat(keptPath.c_str(), &kept) == 0 && lstat(trashedPath.c_str(), &trashed) == 0 &&
           kept.st_ino == trashed.st_ino && kept.st_size == trashed.st_size &&
           sameTimes(kept.st_mtim, trashed.st_mtim) && sameTimes(kept.st_ctim, trashed.st_ctim);
}

} // namespace

bool stillIs(const FileSystemView& view, const std::string& path, const FileStamp& expected) {
    const auto current = view.stat(path);
    return current && *current == expected;
}

std::optional<std::string> lostKeptCopy(const FileSystemView& view, const RecycleRequest& request,
                                        const FileStamp& moved, const FileStamp& keptExpected) {
    // Still in place: a stand-in that only records.
    if (stillIs(view, request.path, moved))
        return std::nullopt;
    const bool keptThere = stillIs(view, request.keptPath, keptExpected);
    const auto found = findTrashedItem(canonicalPath(request.path), moved.identity);
    if (keptThere && !(found && isTheTrashedFile(request.keptPath, found->item.trashedPath)))
        return std::nullopt;
    const std::string loss = "the file it copies, " + request.keptPath +
                             (keptThere ? ", was the moved file seen through another mount"
                                        : ", was gone after the move");
    if (!found)
        return loss + ", and the moved file was not found in the trash";
    const PutBackResult back = putBack(found->item);
    if (back.outcome != PutBackOutcome::Restored)
        return loss + ", and the moved file could not be put back: " + back.error;
    return loss + "; the moved file was put back";
}

} // namespace varnock
