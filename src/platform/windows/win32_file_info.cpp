#include "platform/windows/win32_file_info.h"

#include "platform/windows/win32_handles.h"
#include "platform/windows/win32_path.h"

#include <cstring>

namespace varnock {

namespace {

// 100-nanosecond intervals from 1601-01-01 to 1970-01-01, both UTC.
constexpr std::int64_t TICKS_FROM_1601_TO_1970 = 116'444'736'000'000'000;
constexpr std::int64_t NANOSECONDS_PER_TICK = 100;

std::uint64_t joined(DWORD high, DWORD low) {
    return (static_cast<std::uint64_t>(high) << 32) | low;
}

// ReFS numbers files with 128 bits, which only FileIdInfo tells; NTFS numbers fit in the low half.
std::uint64_t folded(const FILE_ID_128& id) {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    std::memcpy(&low, id.Identifier, sizeof low);
    std::memcpy(&high, id.Identifier + sizeof low, sizeof high);
    return low ^ high;
}

} // namespace

FileTime fileTimeOf(const FILETIME& time) {
    const auto ticks = static_cast<std::int64_t>(joined(time.dwHighDateTime, time.dwLowDateTime));
    if (ticks == 0)
        return FileTime {};
    return FileTime { (ticks - TICKS_FROM_1601_TO_1970) * NANOSECONDS_PER_TICK };
}

FILETIME toFiletime(FileTime time) {
    const auto ticks = static_cast<std::uint64_t>(time.nanoseconds / NANOSECONDS_PER_TICK +
                                                  TICKS_FROM_1601_TO_1970);
    return FILETIME { static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32) };
}

std::optional<OpenedFileInfo> infoOf(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION information {};
    if (!GetFileInformationByHandle(file, &information))
        return std::nullopt;
    OpenedFileInfo result;
    result.stamp.identity = { information.dwVolumeSerialNumber,
                              joined(information.nFileIndexHigh, information.nFileIndexLow) };
    FILE_ID_INFO id {};
    if (GetFileInformationByHandleEx(file, FileIdInfo, &id, sizeof id))
        result.stamp.identity = { id.VolumeSerialNumber, folded(id.FileId) };
    result.stamp.size = joined(information.nFileSizeHigh, information.nFileSizeLow);
    result.stamp.lastWriteTime = fileTimeOf(information.ftLastWriteTime);
    result.isDirectory = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return result;
}

std::optional<OpenedFileInfo> lookAt(const std::string& path, LinkOpening opening) {
    const auto wide = win32Path(path);
    if (!wide) {
        SetLastError(ERROR_INVALID_NAME);
        return std::nullopt;
    }
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS |
                        (opening == LinkOpening::LinkItself ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    const FileHandle file { CreateFileW(wide->c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, flags, nullptr) };
    if (!file)
        return std::nullopt;
    return infoOf(file.get());
}

bool isLinkEntry(DWORD attributes, DWORD reparseTag) {
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return false;
    // Other tags (cloud placeholders, deduplicated files) are the file itself, stored elsewhere.
    return reparseTag == 0 || IsReparseTagNameSurrogate(reparseTag);
}

} // namespace varnock
