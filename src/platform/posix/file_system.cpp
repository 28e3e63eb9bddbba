#include "platform/file_system.h"

#include "platform/folder_handle.h"
#include "platform/posix/stat_stamp.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnock {

namespace {

// Linux's PATH_MAX, terminator excluded.
constexpr std::size_t LONGEST_PATH_BYTES = 4095;

constexpr std::int64_t NANOSECONDS_PER_TICK = 100;

FileTime fromStatx(const statx_timestamp& time) {
    return toFileTime(
        timespec { static_cast<time_t>(time.tv_sec), static_cast<long>(time.tv_nsec) });
}

FileKind kindOf(mode_t mode) {
    if (S_ISREG(mode))
        return FileKind::File;
    if (S_ISDIR(mode))
        return FileKind::Folder;
    if (S_ISLNK(mode))
        return FileKind::Link;
    return FileKind::Other;
}

} // namespace

FileTime toFileTime(const timespec& time) {
    // Rounded down, before 1970 too, where the seconds count down and the nanoseconds up.
    const std::int64_t ticks = time.tv_nsec / NANOSECONDS_PER_TICK;
    return FileTime { static_cast<std::int64_t>(time.tv_sec) * FileTime::TICKS_PER_SECOND + ticks };
}

timespec toTimespec(FileTime time) {
    timespec result {};
    result.tv_sec = static_cast<time_t>(time.wholeSeconds());
    result.tv_nsec = static_cast<long>(
        (time.ticks - time.wholeSeconds() * FileTime::TICKS_PER_SECOND) * NANOSECONDS_PER_TICK);
    return result;
}

Failure failureFromErrno() {
    return Failure { std::strerror(errno) };
}

bool fitsPathLimit(std::string_view path) {
    return path.size() <= LONGEST_PATH_BYTES;
}

Result<std::vector<DirectoryEntry>> listDirectory(const std::string& folder, EntryTimes times) {
    auto handle = FolderHandle::open(folder);
    if (!handle)
        return Failure { handle.reason() };
    return handle->list(times);
}

const char PATH_SEPARATOR = '/';

bool isPathSeparator(char c) {
    return c == '/';
}

std::string parentFolder(std::string_view path) {
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return std::string(path);
    if (slash == 0)
        return "/";
    return std::string(path.substr(0, slash));
}

bool isDirectory(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool isExistingNonDirectory(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

bool isExecutableFile(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

bool entryExists(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0;
}

bool hasOtherHardLinks(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink > 1;
}

bool isDirectoryEmpty(const std::string& path) {
    const auto handle = FolderHandle::open(path);
    return handle && handle->isEmpty();
}

FileStamp stampOf(const struct stat& status) {
    return FileStamp { { static_cast<std::uint64_t>(status.st_dev),
                         static_cast<std::uint64_t>(status.st_ino) },
                       static_cast<std::uint64_t>(status.st_size),
                       toFileTime(status.st_mtim),
                       kindOf(status.st_mode) };
}

Result<FileStamp> statPath(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return failureFromErrno();
    return stampOf(status);
}

Result<FileStamp> statEntry(const std::string& path) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0)
        return failureFromErrno();
    return stampOf(status);
}

std::optional<FolderTimes> readFolderTimes(const std::string& path) {
    return readFolderTimesAt(AT_FDCWD, path.c_str(), 0);
}

std::optional<FolderTimes> readFolderTimesAt(int folder, const char* path, int flags) {
    struct statx status {};
    if (statx(folder, path, flags, STATX_MTIME | STATX_BTIME, &status) != 0)
        return std::nullopt;
    FolderTimes times;
    times.lastWriteTime = fromStatx(status.stx_mtime);
    if (status.stx_mask & STATX_BTIME)
        times.creationTime = fromStatx(status.stx_btime);
    return times;
}

SetTimeOutcome setLastWriteTime(const std::string& path, FileTime time) {
    // The access time is left as it is.
    const timespec times[2] = { { 0, UTIME_OMIT }, toTimespec(time) };
    if (utimensat(AT_FDCWD, path.c_str(), times, 0) != 0)
        return { SetTimeResult::Failed, std::strerror(errno) };
    return SetTimeResult::Done;
}

SetTimeOutcome setCreationTime(const std::string&, FileTime) {
    return SetTimeResult::Unsupported;
}

bool canSetCreationTime() {
    return false;
}

} // namespace varnock
