#include "file_system.h"
#include "gio_handles.h"
#include "trash.h"

#include <optional>
#include <sys/statvfs.h>

namespace varnock {

namespace {

// Room the trash needs for a file's .trashinfo record (freedesktop.org Trash specification).
constexpr unsigned long long MIN_FREE_BYTES_FOR_RECORD = 64 * 1024;

// Free bytes on the file system that holds path or, while path does not exist yet, its nearest
// existing parent folder; none when that cannot be told.
std::optional<unsigned long long> freeBytesAt(std::string path) {
    while (true) {
        struct statvfs status {};
        if (statvfs(path.c_str(), &status) == 0)
            return static_cast<unsigned long long>(status.f_bavail) * status.f_frsize;
        const std::string parent = parentFolder(path);
        if (parent == path)
            return std::nullopt;
        path = parent;
    }
}

bool roomForRecord(const std::string& path) {
    const auto free = freeBytesAt(path);
    return !free || *free >= MIN_FREE_BYTES_FOR_RECORD;
}

} // namespace

TrashResult DesktopTrash::moveToTrash(const std::string& path) {
    // GIO takes a relative XDG_DATA_HOME as it stands, and would set up a trash below whatever
    // the current folder happens to be, where no desktop finds it again.
    const char* dataHome = g_get_user_data_dir();
    if (!g_path_is_absolute(dataHome))
        return { false, std::string("The data folder is not an absolute path: ") + dataHome };
    // GLib 2.74 does not check the write of the .trashinfo record: on a full disk it reports
    // success and leaves a file no desktop can put back. The record goes beside the file (a
    // top-directory trash) or into the data folder (the home trash), so both need room.
    if (!roomForRecord(parentFolder(path)) || !roomForRecord(dataHome))
        return { false, "Not enough free space for the trash to keep a record of the file." };
    FileHandle file { g_file_new_for_path(path.c_str()) };
    GError* rawError = nullptr;
    const bool moved = g_file_trash(file.get(), nullptr, &rawError);
    const ErrorHandle error { rawError };
    if (moved)
        return { true, {} };
    return { false, error ? error->message : "The file could not be moved to the trash." };
}

} // namespace varnock
