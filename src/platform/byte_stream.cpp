#include "byte_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnock {

std::optional<FileStream> FileStream::open(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        return std::nullopt;
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return std::nullopt;
    }
    const FileStamp stamp {
        { static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino) },
        static_cast<std::uint64_t>(status.st_size),
        FileTime { static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 +
                   status.st_mtim.tv_nsec }
    };
    return FileStream(descriptor, stamp);
}

FileStream::FileStream(FileStream&& other) noexcept
    : m_descriptor(other.m_descriptor), m_stamp(other.m_stamp), m_bufferStart(other.m_bufferStart),
      m_bufferLength(other.m_bufferLength), m_bufferCursor(other.m_bufferCursor) {
    std::memcpy(m_buffer, other.m_buffer, m_bufferLength);
    other.m_descriptor = -1;
}

FileStream::~FileStream() {
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

bool FileStream::refill() {
    m_bufferStart += m_bufferLength;
    m_bufferLength = 0;
    m_bufferCursor = 0;
    while (true) {
        const ssize_t count =
            ::pread(m_descriptor, m_buffer, BUFFER_BYTES, static_cast<off_t>(m_bufferStart));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        m_bufferLength = static_cast<std::size_t>(count);
        return true;
    }
}

int FileStream::readByte() {
    if (m_bufferCursor == m_bufferLength && !refill())
        return -1;
    return m_buffer[m_bufferCursor++];
}

std::size_t FileStream::read(std::span<unsigned char> buffer) {
    std::size_t done = 0;
    while (done < buffer.size()) {
        if (m_bufferCursor == m_bufferLength && !refill())
            break;
        const std::size_t count = std::min(buffer.size() - done, m_bufferLength - m_bufferCursor);
        std::memcpy(buffer.data() + done, m_buffer + m_bufferCursor, count);
        m_bufferCursor += count;
        done += count;
    }
    return done;
}

std::optional<std::uint64_t> FileStream::position() {
    return m_bufferStart + m_bufferCursor;
}

// The size seen at opening: one file, one size, however often it is asked.
std::optional<std::uint64_t> FileStream::size() {
    return m_stamp.size;
}

bool FileStream::seek(std::uint64_t position) {
    if (position >= m_bufferStart && position <= m_bufferStart + m_bufferLength) {
        m_bufferCursor = static_cast<std::size_t>(position - m_bufferStart);
        return true;
    }
    // The next read starts at the new position.
    m_bufferStart = position;
    m_bufferLength = 0;
    m_bufferCursor = 0;
    return true;
}

int MemoryStream::readByte() {
    if (m_cursor >= m_bytes.size())
        return -1;
    return m_bytes[m_cursor++];
}

std::size_t MemoryStream::read(std::span<unsigned char> buffer) {
    if (m_cursor >= m_bytes.size())
        return 0;
    const std::size_t count = std::min<std::uint64_t>(buffer.size(), m_bytes.size() - m_cursor);
    std::memcpy(buffer.data(), m_bytes.data() + m_cursor, count);
    m_cursor += count;
    return count;
}

bool MemoryStream::seek(std::uint64_t position) {
    m_cursor = position;
    return true;
}

} // namespace varnock
