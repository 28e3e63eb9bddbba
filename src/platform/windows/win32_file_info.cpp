#include "platform/windows/win32_file_info.h"

#include "platform/windows/win32_handles.h"
#include "platform/windows/win32_path.h"

#include <cstring>

namespace varnock {

namespace {

// 100-nanosecond intervals from 1601-01-01 to 1970-01-01, both UTC.
constexpr std::int64_t TICKS_FROM_1601_TO_1970 = 116'444'736'000'000'000;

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
    return FileTime { ticks - TICKS_FROM_1601_TO_1970 };
}

FILETIME toFiletime(FileTime time) {
    const auto ticks = static_cast<std::uint64_t>(time.ticks + TICKS_FROM_1601_TO_1970);
    return FILETIME { static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32) };
}

Failure lastErrorFailure() {
    return Failure { windowsErrorText(GetLastError()) };
}

Result<FileStamp> stampOf(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION information {};
    if (!GetFileInformationByHandle(file, &information))
        return lastErrorFailure();
    FileStamp stamp;
    stamp.identity = { information.dwVolumeSerialNumber,
                       joined(information.nFileIndexHigh, information.nFileIndexLow) };
    FILE_ID_INFO id {};
    if (GetFileInformationByHandleEx(file, FileIdInfo, &id, sizeof id))
        stamp.identity = { id.VolumeSerialNumber, folded(id.FileId) };
    stamp.size = joined(information.nFileSizeHigh, information.nFileSizeLow);
    stamp.lastWriteTime = fileTimeOf(information.ftLastWriteTime);
    stamp.kind = FileKind::File;
    FILE_ATTRIBUTE_TAG_INFO tag {};
    const bool tagKnown =
        GetFileInformationByHandleEx(file, FileAttributeTagInfo, &tag, sizeof tag) != 0;
    if (tagKnown && isLinkEntry(tag.FileAttributes, tag.ReparseTag))
        stamp.kind = FileKind::Link;
    else if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        stamp.kind = FileKind::Folder;
    else if (information.dwFileAttributes & FILE_ATTRIBUTE_DEVICE)
        stamp.kind = FileKind::Other;
    return stamp;
}

Result<FileStamp> lookAt(const std::string& path, LinkOpening opening) {
    const auto wide = win32Path(path);
    if (!wide)
        return Failure { "The path is not a valid name." };
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS |
                        (opening == LinkOpening::LinkItself ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    const FileHandle file { CreateFileW(wide->c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, flags, nullptr) };
    if (!file)
        return lastErrorFailure();
    return stampOf(file.get());
}

bool isLinkEntry(DWORD attributes, DWORD reparseTag) {
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return false;
    // Other tags (cloud placeholders, deduplicated files) are the file itself, stored elsewhere.
    return reparseTag == 0 || IsReparseTagNameSurrogate(reparseTag);
}

} // namespace varnock
