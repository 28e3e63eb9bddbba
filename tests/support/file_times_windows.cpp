#include "file_times.h"
#include "platform/windows/win32_handles.h"
#include "platform/windows/win32_path.h"

namespace varnock::testing {

namespace {

// 100 ns steps from 1601 to 1970.
constexpr std::int64_t UNIX_EPOCH_IN_FILE_TIME = 116'444'736'000'000'000;

} // namespace

bool setModifiedTime(const std::string& path, std::int64_t seconds, long nanoseconds) {
    const auto wide = win32Path(path);
    if (!wide)
        return false;
    // Backup semantics open folders too; the reparse point itself, not what it names.
    const FileHandle file { CreateFileW(
        wide->c_str(), FILE_WRITE_ATTRIBUTES,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr) };
    if (!file)
        return false;
    const std::int64_t ticks = seconds * 10'000'000 + nanoseconds / 100 + UNIX_EPOCH_IN_FILE_TIME;
    FILETIME time { static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32) };
    return SetFileTime(file.get(), nullptr, &time, &time);
}

} // namespace varnock::testing
