#include "search/kept_copy_check.h"

#include "platform/byte_stream.h"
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

// Enough to tell two files of one size apart when a file system hands out the wrong one.
constexpr std::size_t HEAD_BYTES = 4096;

} // namespace

std::optional<OpenedFile> openAndRead(const std::string& path) {
    auto file = FileStream::open(path);
    if (!file)
        return std::nullopt;
    OpenedFile opened { file->stamp(), std::vector<unsigned char>(HEAD_BYTES) };
    opened.head.resize(file->read(opened.head));
    return opened;
}

bool stillIs(const FileSystemView& view, const std::string& path, const FileStamp& expected) {
    const auto current = view.stat(path);
    return current && *current == expected;
}

std::optional<std::string> lostKeptCopy(const FileSystemView& view, const RecycleRequest& request,
                                        const FileStamp& moved, const OpenedFile& kept) {
    // Still in place: a stand-in that only records.
    if (stillIs(view, request.path, moved))
        return std::nullopt;
    const auto keptNow = openAndRead(request.keptPath);
    const bool keptThere = keptNow == kept;
    const auto found = findTrashedItem(canonicalPath(request.path), moved.identity);
    if (keptThere && !(found && isTheTrashedFile(request.keptPath, found->item.trashedPath)))
        return std::nullopt;
    const char* what = keptThere ? ", was the moved file seen through another mount"
                       : keptNow ? ", was replaced by another file after the move"
                                 : ", could not be opened after the move";
    const std::string loss = "the file it copies, " + request.keptPath + what;
    if (!found)
        return loss + ", and the moved file was not found in the trash";
    const PutBackResult back = putBack(found->item);
    if (back.outcome != PutBackOutcome::Restored)
        return loss + ", and the moved file could not be put back: " + back.error;
    return loss + "; the moved file was put back";
}

} // namespace varnock
