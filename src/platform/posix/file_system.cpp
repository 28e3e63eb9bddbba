#include "platform/file_system.h"

#include "platform/posix/stat_stamp.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace varnock {

namespace {

struct DirectoryCloser {
    void operator()(DIR* directory) const { closedir(directory); }
};
using DirectoryHandle = std::unique_ptr<DIR, DirectoryCloser>;

// Linux's PATH_MAX, terminator excluded.
constexpr std::size_t LONGEST_PATH_BYTES = 4095;

constexpr std::int64_t NANOSECONDS_PER_TICK = 100;

FileTime fromStatx(const statx_timestamp& time) {
    return toFileTime(
        timespec { static_cast<time_t>(time.tv_sec), static_cast<long>(time.tv_nsec) });
}

timespec toTimespec(FileTime time) {
    timespec result {};
    result.tv_sec = static_cast<time_t>(time.wholeSeconds());
    result.tv_nsec = static_cast<long>(
        (time.ticks - time.wholeSeconds() * FileTime::TICKS_PER_SECOND) * NANOSECONDS_PER_TICK);
    return result;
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

bool isDotEntry(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

} // namespace

FileTime toFileTime(const timespec& time) {
    // Rounded down, before 1970 too, where the seconds count down and the nanoseconds up.
    const std::int64_t ticks = time.tv_nsec / NANOSECONDS_PER_TICK;
    return FileTime { static_cast<std::int64_t>(time.tv_sec) * FileTime::TICKS_PER_SECOND + ticks };
}

Failure failureFromErrno() {
    return Failure { std::strerror(errno) };
}

bool fitsPathLimit(std::string_view path) {
    return path.size() <= LONGEST_PATH_BYTES;
}

Result<std::vector<DirectoryEntry>> listDirectory(const std::string& folder, EntryTimes times) {
    DirectoryHandle directory { opendir(folder.c_str()) };
    if (!directory)
        return failureFromErrno();
    const int folderDescriptor = dirfd(directory.get());
    std::vector<DirectoryEntry> entries;
    while (true) {
        errno = 0;
        const dirent* entry = readdir(directory.get());
        if (!entry && errno != 0)
            return failureFromErrno(); // a listing cut short would pass for the whole folder
        if (!entry)
            break;
        if (isDotEntry(entry->d_name))
            continue;
        DirectoryEntry result {
            entry->d_name, entry->d_type == DT_DIR, {}, entry->d_type == DT_LNK
        };
        struct stat status {};
        // Some file systems leave the type to a look of its own.
        if (entry->d_type == DT_UNKNOWN &&
            fstatat(folderDescriptor, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0)
            result.isLink = S_ISLNK(status.st_mode);
        const bool typeKnown = entry->d_type != DT_UNKNOWN && !result.isLink;
        if (!typeKnown || times == EntryTimes::Read) {
            // A link stands for what it points to; a dangling one is a file that cannot be opened.
            if (fstatat(folderDescriptor, entry->d_name, &status, 0) == 0) {
                result.isDirectory = S_ISDIR(status.st_mode);
                if (times == EntryTimes::Read)
                    result.lastWriteTime = toFileTime(status.st_mtim);
            }
        }
        entries.push_back(std::move(result));
    }
    sortByName(entries);
    return entries;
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
    DirectoryHandle directory { opendir(path.c_str()) };
    if (!directory)
        return false;
    while (true) {
        errno = 0;
        const dirent* entry = readdir(directory.get());
        // A folder that cannot be read to its end is not known to be empty.
        if (!entry)
            return errno == 0;
        if (!isDotEntry(entry->d_name))
            return false;
    }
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
    struct statx status {};
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_MTIME | STATX_BTIME, &status) != 0)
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
