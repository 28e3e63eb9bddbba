#include "platform/byte_stream.h"

#include <algorithm>
#include <cstring>

namespace varnock {

std::optional<FileStream> FileStream::open(const std::string& path) {
    auto file = ReadOnlyFile::open(path);
    if (!file)
        return std::nullopt;
    return FileStream(std::move(*file));
}

FileStream::FileStream(FileStream&& other) noexcept
    : m_file(std::move(other.m_file)), m_bufferStart(other.m_bufferStart),
      m_bufferLength(other.m_bufferLength), m_bufferCursor(other.m_bufferCursor) {
    std::memcpy(m_buffer, other.m_buffer, m_bufferLength);
}

FileStream::~FileStream() = default;

bool FileStream::refill() {
    m_bufferStart += m_bufferLength;
    m_bufferCursor = 0;
    m_bufferLength = m_file.readAt(m_bufferStart, m_buffer, BUFFER_BYTES);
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
                m_file.readAt(m_bufferStart + m_bufferLength, buffer.data() + done, wanted);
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
    return m_file.stamp().size;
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
