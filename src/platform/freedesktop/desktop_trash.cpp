#include "platform/file_system.h"
#include "platform/freedesktop/gio_handles.h"
#include "platform/freedesktop/put_back.h"
#include "platform/freedesktop/trash_read_back.h"
#include "platform/freedesktop/trash_record.h"
#include "platform/freedesktop/trash_move.h"
#include "platform/trash.h"
#include "platform/trash_folders.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <gio/gunixmounts.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace varnock {

namespace {

// Room the trash needs for a file's .trashinfo record (freedesktop.org Trash specification): its
// bytes, and file entries for the record, GLib's temporary copy of it and the trash's folders.
constexpr unsigned long long MIN_FREE_BYTES_FOR_RECORD = 64 * 1024;
constexpr unsigned long long MIN_FREE_INODES_FOR_RECORD = 8;

// The file system that holds path or, while path does not exist yet, its nearest existing parent
// folder; none when that cannot be told.
std::optional<struct statvfs> fileSystemAt(std::string path) {
    while (true) {
        struct statvfs status {};
        if (statvfs(path.c_str(), &status) == 0)
            return status;
        const std::string parent = parentFolder(path);
        if (parent == path)
            return std::nullopt;
        path = parent;
    }
}

// Why the trash could not keep a record at path, or none. File systems that keep no count of
// file entries (btrfs) report none at all, and some FUSE file systems no count of blocks: what is
// not known is not full.
std::optional<std::string> noRoomForRecord(const std::string& path) {
    const auto status = fileSystemAt(path);
    if (!status)
        return std::nullopt;
    if (status->f_blocks != 0 &&
        static_cast<unsigned long long>(status->f_bavail) * status->f_frsize <
            MIN_FREE_BYTES_FOR_RECORD)
        return "Not enough free space for the trash to keep a record of the file.";
    if (status->f_files != 0 && status->f_favail < MIN_FREE_INODES_FOR_RECORD)
        return "No free file entries (inodes) for the trash to keep a record of the file.";
    return std::nullopt;
}

struct UnixMountFree {
    void operator()(GUnixMountEntry* mount) const { g_unix_mount_free(mount); }
};

// GIO keeps no trash on a mount it counts as the system's own (tmpfs at /tmp, /proc, ...).
bool isSystemInternalMount(const std::string& topdir) {
    const std::unique_ptr<GUnixMountEntry, UnixMountFree> mount { g_unix_mount_at(topdir.c_str(),
                                                                                  nullptr) };
    return !mount || g_unix_mount_is_system_internal(mount.get());
}

// Where GIO would put the record of a file on file system `device`, as GIO chooses: the home
// trash when the file shares the home folder's file system, else a trash at the top of its own.
std::optional<std::string> noTrashFor(const std::string& path, dev_t device,
                                      const std::string& dataHome) {
    struct stat home {};
    if (stat(g_get_home_dir(), &home) != 0)
        return std::string("The home folder cannot be looked at: ") + g_get_home_dir() + ": " +
               std::strerror(errno);
    if (home.st_dev == device)
        return noRoomForRecord(dataHome);
    const std::string topdir = topDirectory(path);
    if (isSystemInternalMount(topdir))
        return "The file system at " + topdir + " is the system's own, where no trash is kept.";
    const auto trashes = trashFoldersFor({ path });
    const bool topTrashExists =
        std::any_of(trashes.begin(), trashes.end(),
                    [&](const TrashFolder& trash) { return trash.base == topdir; });
    if (!topTrashExists && access(topdir.c_str(), W_OK) != 0)
        return "No trash on the file system at " + topdir +
               ", and none can be made there: " + std::strerror(errno);
    return noRoomForRecord(topdir);
}

bool sameTimes(const timespec& left, const timespec& right) {
    return left.tv_sec == right.tv_sec && left.tv_nsec == right.tv_nsec;
}

} // namespace

std::optional<std::string> DesktopTrash::foreseenRefusal(const std::string& path) const {
    // GIO takes a relative XDG_DATA_HOME as it stands, and would set up a trash below whatever
    // the current folder happens to be, where no desktop finds it again.
    const char* dataHome = g_get_user_data_dir();
    if (!g_path_is_absolute(dataHome))
        return std::string("The data folder is not an absolute path: ") + dataHome;
    struct stat file {};
    if (lstat(path.c_str(), &file) != 0)
        return std::string(std::strerror(errno));
    const std::string folder = parentFolder(path);
    const auto fileSystem = fileSystemAt(folder);
    if (fileSystem && (fileSystem->f_flag & ST_RDONLY))
        return "The file lies on a read-only file system.";
    if (access(folder.c_str(), W_OK) != 0)
        return "The file cannot be taken from its folder " + folder + ": " + std::strerror(errno);
    // GLib 2.74 does not check the write of the .trashinfo record: on a full disk, or with one
    // free inode, it reports success and leaves a file no desktop can put back.
    return noTrashFor(path, file.st_dev, dataHome);
}

TrashResult DesktopTrash::moveToTrash(const std::string& path) {
    const std::string canonical = canonicalPath(path);
    auto folder = FolderHandle::open(parentFolder(canonical));
    if (!folder)
        return { false, folder.reason(), {} };
    return moveToTrash(*folder, entryName(canonical), canonical);
}

TrashResult DesktopTrash::moveToTrash(const FolderHandle& folder, const std::string& name,
                                      const std::string& path) {
    if (auto reason = foreseenRefusal(path))
        return { false, std::move(*reason), {} };
    const TrashResult moved = moveIntoTrash(folder, name, path);
    const auto trashed = moved.moved ? statEntry(moved.item.trashedPath) : Failure {};
    if (!trashed)
        return moved;
    // The record as any desktop reads it back, or the file goes back at once.
    TrashResult result = readBackTrashed(moved.item.originalPath, trashed->identity);
    result.item.lastLink = moved.item.lastLink;
    return result;
}

std::optional<TrashedItem> DesktopTrash::findMoved(const std::string& path,
                                                   const FileIdentity& identity) {
    const auto found = findTrashedItem(canonicalPath(path), identity);
    if (!found)
        return std::nullopt;
    return found->item;
}

// An overlay keeps answering for a file moved away from below it, as the file now in the trash:
// same inode number, size and times, the change time included, which the move has just set. On
// file systems with coarse times (FAT) a true copy may share the times, never the inode number.
bool DesktopTrash::showsTrashedItem(const std::string& path, const TrashedItem& item) {
    struct stat shown {};
    struct stat trashed {};
    return stat(path.c_str(), &shown) == 0 && lstat(item.trashedPath.c_str(), &trashed) == 0 &&
           shown.st_ino == trashed.st_ino && shown.st_size == trashed.st_size &&
           sameTimes(shown.st_mtim, trashed.st_mtim) && sameTimes(shown.st_ctim, trashed.st_ctim);
}

PutBackResult DesktopTrash::putBack(const TrashedItem& item, const std::string& walkFrom) {
    return varnock::putBack(item, walkFrom);
}

TrashListing DesktopTrash::listRecords(const std::vector<std::string>& folders) {
    return recordsBelow(listTrashRecords(trashFoldersFor(folders)), folders);
}

} // namespace varnock
