#include "file_times.h"

#include <windows.h>

namespace varnock::testing {

namespace {

// 100 ns steps from 1601 to 1970.
constexpr std::int64_t UNIX_EPOCH_IN_FILE_TIME = 116'444'736'000'000'000;

std::wstring widePath(const std::string& path) {
    const int units = MultiByteToWideChar(CP_UTF8, 0, path.data(), int(path.size()), nullptr, 0);
    std::wstring wide(std::size_t(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path.data(), int(path.size()), wide.data(), units);
    return wide;
}

} // namespace

bool setModifiedTime(const std::string& path, std::int64_t seconds) {
    // Backup semantics open folders too; the reparse point itself, not what it names.
    const HANDLE file =
        CreateFileW(widePath(path).c_str(), FILE_WRITE_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const std::int64_t ticks = seconds * 10'000'000 + UNIX_EPOCH_IN_FILE_TIME;
    FILETIME time { static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32) };
    const bool set = SetFileTime(file, nullptr, &time, &time);
    CloseHandle(file);
    return set;
}

} // namespace varnock::testing
