#include "platform/read_only_file.h"

#include "platform/posix/stat_stamp.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnock {

std::optional<ReadOnlyFile> ReadOnlyFile::open(const std::string& path) {
    // Opening a device can act on it (a tape rewinds, a watchdog starts), so anything that is not
    // a regular file is refused before it is opened; O_NONBLOCK covers a FIFO put in its place
    // in between, and the second look makes sure the file opened is the one looked at.
    struct stat before {};
    if (stat(path.c_str(), &before) != 0 || !S_ISREG(before.st_mode))
        return std::nullopt;
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        return std::nullopt;
    ReadOnlyFile file(descriptor, {});
    struct stat status {};
    const bool sameFile = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
                          stampOf(status).identity == stampOf(before).identity;
    if (!sameFile)
        return std::nullopt;
    file.m_stamp = stampOf(status);
    return file;
}

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept
    : m_handle(other.m_handle), m_stamp(other.m_stamp) {
    other.m_handle = NO_HANDLE;
}

ReadOnlyFile::~ReadOnlyFile() {
    if (m_handle != NO_HANDLE)
        ::close(static_cast<int>(m_handle));
}

std::size_t ReadOnlyFile::readAt(std::uint64_t offset, unsigned char* target,
                                 std::size_t count) const {
    while (true) {
        const ssize_t done =
            ::pread(static_cast<int>(m_handle), target, count, static_cast<off_t>(offset));
        if (done < 0 && errno == EINTR)
            continue;
        return done < 0 ? 0 : static_cast<std::size_t>(done);
    }
}

} // namespace varnock
