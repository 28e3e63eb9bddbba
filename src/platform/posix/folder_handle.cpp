#include "platform/folder_handle.h"

#include "platform/posix/stat_stamp.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace varnock {

namespace {

constexpr int FOLDER_FLAGS = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

struct DirectoryCloser {
    void operator()(DIR* directory) const { closedir(directory); }
};
using DirectoryHandle = std::unique_ptr<DIR, DirectoryCloser>;

// A walk holds a folder open for each level it is below, and the usual soft limit of open files
// (1024) would stop it well above the deepest path the system names: the first time the limit is
// reached it is raised to the hard limit, once for the process.
bool raisedOpenFileLimit() {
    static std::atomic<bool> tried { false };
    if (tried.exchange(true))
        return false;
    rlimit limit {};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max)
        return false;
    limit.rlim_cur = limit.rlim_max;
    return setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

// open, tried again once the limit of open files was raised.
template <typename Open> int openFolder(Open open) {
    const int descriptor = open();
    if (descriptor >= 0 || errno != EMFILE || !raisedOpenFileLimit())
        return descriptor;
    return open();
}

int descriptorOf(const FolderHandle& folder) {
    return static_cast<int>(folder.native());
}

bool isDotEntry(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// A listing of its own, so that two listings of one handle never share a read position.
DirectoryHandle openListing(const FolderHandle& folder) {
    const int listing = openFolder([&] { return openat(descriptorOf(folder), ".", FOLDER_FLAGS); });
    if (listing < 0)
        return nullptr;
    DirectoryHandle directory { fdopendir(listing) };
    if (!directory)
        close(listing);
    return directory;
}

} // namespace

Result<FolderHandle> FolderHandle::open(const std::string& path) {
    const int descriptor = openFolder([&] { return ::open(path.c_str(), FOLDER_FLAGS); });
    if (descriptor < 0)
        return failureFromErrno();
    return FolderHandle { descriptor };
}

FolderHandle::FolderHandle(FolderHandle&& other) noexcept
    : m_native(std::exchange(other.m_native, -1)) {}

FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept {
    std::swap(m_native, other.m_native);
    return *this;
}

FolderHandle::~FolderHandle() {
    if (m_native >= 0)
        close(descriptorOf(*this));
}

Result<FolderHandle> FolderHandle::openSubfolder(std::string_view name) const {
    const std::string entry(name);
    const int descriptor = openFolder(
        [&] { return openat(descriptorOf(*this), entry.c_str(), FOLDER_FLAGS | O_NOFOLLOW); });
    if (descriptor >= 0)
        return FolderHandle { descriptor };
    // The entry was a folder when it was listed.
    if (errno == ELOOP || errno == ENOTDIR)
        return Failure { "a link or no folder by now, not followed" };
    return failureFromErrno();
}

Result<FileStamp> FolderHandle::stamp() const {
    struct stat status {};
    if (fstat(descriptorOf(*this), &status) != 0)
        return failureFromErrno();
    return stampOf(status);
}

Result<FileStamp> FolderHandle::entryStamp(std::string_view name) const {
    struct stat status {};
    if (fstatat(descriptorOf(*this), std::string(name).c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return failureFromErrno();
    return stampOf(status);
}

Result<std::vector<DirectoryEntry>> FolderHandle::list(EntryTimes times) const {
    DirectoryHandle directory = openListing(*this);
    if (!directory)
        return failureFromErrno();
    const int folder = descriptorOf(*this);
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
            fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0)
            result.isLink = S_ISLNK(status.st_mode);
        const bool typeKnown = entry->d_type != DT_UNKNOWN && !result.isLink;
        if (!typeKnown || times == EntryTimes::Read) {
            // A link stands for what it points to; a dangling one is a file that cannot be opened.
            if (fstatat(folder, entry->d_name, &status, 0) == 0) {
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

bool FolderHandle::isEmpty() const {
    DirectoryHandle directory = openListing(*this);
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

std::optional<FolderTimes> FolderHandle::times() const {
    return readFolderTimesAt(descriptorOf(*this), "", AT_EMPTY_PATH);
}

SetTimeOutcome FolderHandle::setLastWriteTime(FileTime time) const {
    // The access time is left as it is.
    const timespec times[2] = { { 0, UTIME_OMIT }, toTimespec(time) };
    if (futimens(descriptorOf(*this), times) != 0)
        return { SetTimeResult::Failed, std::strerror(errno) };
    return SetTimeResult::Done;
}

SetTimeOutcome FolderHandle::setCreationTime(FileTime) const {
    return SetTimeResult::Unsupported;
}

} // namespace varnock
