#include "file_times.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace varnock::testing {

bool setModifiedTime(const std::string& path, std::int64_t seconds, long nanoseconds) {
    const timespec time { static_cast<time_t>(seconds), nanoseconds };
    const timespec times[2] = { time, time };
    return utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace varnock::testing
