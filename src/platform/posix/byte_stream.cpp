#include "platform/byte_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnock {

std::optional<FileStream> FileStream::open(const std::string& path) {
    // Opening a device can act on it (a tape rewinds, a watchdog starts), so anything that is not
    // a regular file is refused before it is opened; O_NONBLOCK covers a FIFO put in its place
    // in between, and the second look makes sure the file opened is the one looked at.
    struct stat before {};
    if (stat(path.c_str(), &before) != 0 || !S_ISREG(before.st_mode))
        return std::nullopt;
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        return std::nullopt;
    struct stat status {};
    const bool sameFile = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
                          stampOf(status).identity == stampOf(before).identity;
    if (!sameFile) {
        ::close(descriptor);
        return std::nullopt;
    }
    return FileStream(descriptor, stampOf(status));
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

std::size_t FileStream::readAt(std::uint64_t offset, unsigned char* target, std::size_t count) {
    while (true) {
        const ssize_t done = ::pread(m_descriptor, target, count, static_cast<off_t>(offset));
        if (done < 0 && errno == EINTR)
            continue;
        return done < 0 ? 0 : static_cast<std::size_t>(done);
    }
}

bool FileStream::refill() {
    m_bufferStart += m_bufferLength;
    m_bufferCursor = 0;
    m_bufferLength = readAt(m_bufferStart, m_buffer, BUFFER_BYTES);
    return m_bufferLength > 0;
}

int FileStream::readByte() {
    if (m_bufferCursor == m_bufferLength && !refill())
        return -1;
    return m_buffer[m_bufferCursor++];
}

std::size_t FileStream::read(std::span<unsigned char> buffer) {
    std::size_t done = 0;
    while (done < buffer.size()) {
        const std::size_t wanted = buffer.size() - done;
        if (m_bufferCursor == m_bufferLength && wanted >= BUFFER_BYTES) {
            // A large read goes straight to the caller rather than through the small buffer.
            const std::size_t count =
                readAt(m_bufferStart + m_bufferLength, buffer.data() + done, wanted);
            if (count == 0)
                break;
            m_bufferStart += m_bufferLength + count;
            m_bufferLength = 0;
            m_bufferCursor = 0;
            done += count;
            continue;
        }
        if (m_bufferCursor == m_bufferLength && !refill())
            break;
        const std::size_t count = std::min(wanted, m_bufferLength - m_bufferCursor);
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
