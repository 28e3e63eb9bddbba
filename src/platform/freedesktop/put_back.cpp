#include "platform/freedesktop/put_back.h"

#include "platform/file_system.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace varnock {

namespace {

PutBackResult originalExists(const TrashedItem& item) {
    return { PutBackOutcome::OriginalExists, "something already is at " + item.originalPath };
}

PutBackResult failed(const char* what) {
    return { PutBackOutcome::Failed, std::string(what) + ": " + std::strerror(errno) };
}

} // namespace

PutBackResult putBack(const TrashedItem& item) {
    if (entryExists(item.originalPath))
        return originalExists(item);
    std::error_code error;
    std::filesystem::create_directories(parentFolder(item.originalPath), error);
    if (error)
        return { PutBackOutcome::Failed, "cannot make the folder " +
                                             parentFolder(item.originalPath) + ": " +
                                             error.message() };
    if (renameat2(AT_FDCWD, item.trashedPath.c_str(), AT_FDCWD, item.originalPath.c_str(),
                  RENAME_NOREPLACE) != 0) {
        if (errno == EEXIST)
            return originalExists(item);
        // Some file systems cannot refuse to replace; the look above has to do there.
        if (errno != EINVAL && errno != ENOSYS)
            return failed("cannot rename it back");
        if (rename(item.trashedPath.c_str(), item.originalPath.c_str()) != 0)
            return failed("cannot rename it back");
    }
    if (unlink(item.infoPath.c_str()) != 0 && errno != ENOENT)
        return { PutBackOutcome::Restored,
                 std::string("its record stays in the trash: ") + std::strerror(errno) };
    return { PutBackOutcome::Restored, {} };
}

} // namespace varnock
