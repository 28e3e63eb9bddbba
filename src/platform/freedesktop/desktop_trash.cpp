#include "platform/file_system.h"
#include "platform/freedesktop/gio_handles.h"
#include "platform/trash.h"
#include "platform/trash_read_back.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <sys/statvfs.h>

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
// file entries (btrfs) report none at all.
std::optional<std::string> noRoomForRecord(const std::string& path) {
    const auto status = fileSystemAt(path);
    if (!status)
        return std::nullopt;
    if (static_cast<unsigned long long>(status->f_bavail) * status->f_frsize <
        MIN_FREE_BYTES_FOR_RECORD)
        return "Not enough free space for the trash to keep a record of the file.";
    if (status->f_files != 0 && status->f_favail < MIN_FREE_INODES_FOR_RECORD)
        return "No free file entries (inodes) for the trash to keep a record of the file.";
    return std::nullopt;
}

} // namespace

TrashResult DesktopTrash::moveToTrash(const std::string& path) {
    // GIO takes a relative XDG_DATA_HOME as it stands, and would set up a trash below whatever
    // the current folder happens to be, where no desktop finds it again.
    const char* dataHome = g_get_user_data_dir();
    if (!g_path_is_absolute(dataHome))
        return { false, std::string("The data folder is not an absolute path: ") + dataHome, {} };
    // GLib 2.74 does not check the write of the .trashinfo record: on a full disk, or with one
    // free inode, it reports success and leaves a file no desktop can put back. The record goes
    // beside the file (a top-directory trash) or into the data folder (the home trash), so both
    // need room.
    for (const std::string& place : { parentFolder(path), std::string(dataHome) }) {
        if (const auto reason = noRoomForRecord(place))
            return { false, *reason, {} };
    }
    FileHandle file { g_file_new_for_path(path.c_str()) };
    const CharHandle canonical { g_file_get_path(file.get()) };
    struct stat before {};
    if (lstat(canonical.get(), &before) != 0)
        return { false, std::strerror(errno), {} };
    GError* rawError = nullptr;
    const bool moved = g_file_trash(file.get(), nullptr, &rawError);
    const ErrorHandle error { rawError };
    if (!moved)
        return { false, error ? error->message : "The file could not be moved to the trash.", {} };
    return readBackTrashed(canonical.get(), stampOf(before).identity);
}

} // namespace varnock
