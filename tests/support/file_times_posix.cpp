#include "file_times.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace varnock::testing {

bool setModifiedTime(const std::string& path, std::int64_t seconds) {
    const timespec times[2] = { { static_cast<time_t>(seconds), 0 },
                                { static_cast<time_t>(seconds), 0 } };
    return utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace varnock::testing
