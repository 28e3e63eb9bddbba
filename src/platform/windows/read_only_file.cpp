#include "platform/read_only_file.h"

#include "platform/windows/win32_file_info.h"
#include "platform/windows/win32_path.h"

#include <algorithm>
#include <limits>
#include <windows.h>

namespace varnock {

namespace {

HANDLE handleOf(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

} // namespace

std::optional<ReadOnlyFile> ReadOnlyFile::open(const std::string& path) {
    // The long prefix keeps a name such as COM1.jpg a file; the second look makes sure the file
    // opened is the regular file looked at.
    const auto before = lookAt(path, LinkOpening::Follow);
    const auto wide = win32Path(path);
    if (!before || before->kind != FileKind::File || !wide)
        return std::nullopt;
    const HANDLE handle = CreateFileW(wide->c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    ReadOnlyFile file(reinterpret_cast<NativeHandle>(handle), {});
    const auto opened = stampOf(handle);
    if (GetFileType(handle) != FILE_TYPE_DISK || !opened || opened->kind != FileKind::File ||
        opened->identity != before->identity)
        return std::nullopt;
    file.m_stamp = *opened;
    return file;
}

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept
    : m_handle(other.m_handle), m_stamp(other.m_stamp) {
    other.m_handle = NO_HANDLE;
}

ReadOnlyFile::~ReadOnlyFile() {
    if (m_handle != NO_HANDLE)
        CloseHandle(handleOf(m_handle));
}

std::size_t ReadOnlyFile::readAt(std::uint64_t offset, unsigned char* target,
                                 std::size_t count) const {
    OVERLAPPED position {};
    position.Offset = static_cast<DWORD>(offset);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    const auto wanted =
        static_cast<DWORD>(std::min<std::size_t>(count, std::numeric_limits<DWORD>::max()));
    DWORD done = 0;
    if (!ReadFile(handleOf(m_handle), target, wanted, &done, &position))
        return 0;
    return done;
}

} // namespace varnock
