#pragma once

#include "platform/file_system.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace varnock {

// A regular file open for reading. Opening never blocks and never acts on a device: anything
// that is not a regular file is refused without being opened, and the file opened is checked to be
// the one looked at. Links are followed.
class ReadOnlyFile {
public:
    static std::optional<ReadOnlyFile> open(const std::string& path);

    ReadOnlyFile(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile& operator=(ReadOnlyFile&&) = delete;
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ~ReadOnlyFile();

    // The file as it was when opened.
    const FileStamp& stamp() const { return m_stamp; }
    // Reads at a file offset, retrying where the platform asks to; 0 at the end or on an error.
    std::size_t readAt(std::uint64_t offset, unsigned char* target, std::size_t count) const;

private:
    // A file descriptor or a HANDLE; -1 is the invalid one of both.
    using NativeHandle = std::intptr_t;
    static constexpr NativeHandle NO_HANDLE = -1;

    ReadOnlyFile(NativeHandle handle, const FileStamp& stamp) : m_handle(handle), m_stamp(stamp) {}

    NativeHandle m_handle { NO_HANDLE };
    FileStamp m_stamp;
};

} // namespace varnock
