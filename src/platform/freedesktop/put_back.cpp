#include "platform/freedesktop/put_back.h"

#include "platform/file_system.h"
#include "platform/posix/descriptor.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace varnock {

namespace {

PutBackResult originalExists(const TrashedItem& item) {
    return { PutBackOutcome::OriginalExists, "something already is at " + item.originalPath };
}

PutBackResult failed(const std::string& what) {
    return { PutBackOutcome::Failed, what + ": " + std::strerror(errno) };
}

constexpr int FOLDER_FLAGS = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The folder component below parent, made when missing; never a link.
Descriptor openOrMakeFolder(const Descriptor& parent, const std::string& name) {
    Descriptor folder { openat(parent.get(), name.c_str(), FOLDER_FLAGS) };
    if (folder.valid() || errno != ENOENT)
        return folder;
    if (mkdirat(parent.get(), name.c_str(), 0777) != 0 && errno != EEXIST)
        return Descriptor { -1 };
    return Descriptor { openat(parent.get(), name.c_str(), FOLDER_FLAGS) };
}

} // namespace

PutBackResult putBack(const TrashedItem& item, std::string_view walkFrom) {
    const std::string folder = parentFolder(item.originalPath);
    std::string start = walkFrom.empty() ? folder : std::string(walkFrom);
    while (walkFrom.empty() && start != "/" && !entryExists(start))
        start = parentFolder(start);
    const std::string prefix = start == "/" ? start : start + "/";
    if (folder != start && !folder.starts_with(prefix))
        return { PutBackOutcome::Failed, item.originalPath + " does not lie in " + start };
    Descriptor current { open(start.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) };
    if (!current.valid())
        return failed("cannot open the folder " + start);
    std::string reached = start;
    for (std::string_view rest =
             std::string_view(folder).substr(std::min(folder.size(), prefix.size()));
         folder != start && !rest.empty();) {
        const auto slash = rest.find('/');
        const std::string name(rest.substr(0, slash));
        rest.remove_prefix(slash == std::string_view::npos ? rest.size() : slash + 1);
        reached += (reached == "/" ? "" : "/") + name;
        current = openOrMakeFolder(current, name);
        if (!current.valid())
            return failed(errno == ELOOP || errno == ENOTDIR
                              ? "not through a link or what is no folder: " + reached
                              : "cannot make or open the folder " + reached);
    }
    const std::string name = item.originalPath.substr(folder == "/" ? 1 : folder.size() + 1);
    struct stat status {};
    if (fstatat(current.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0)
        return originalExists(item);
    if (renameat2(AT_FDCWD, item.trashedPath.c_str(), current.get(), name.c_str(),
                  RENAME_NOREPLACE) != 0) {
        if (errno == EEXIST)
            return originalExists(item);
        // Some file systems cannot refuse to replace; the look above has to do there.
        if (errno != EINVAL && errno != ENOSYS)
            return failed("cannot rename it back");
        if (renameat(AT_FDCWD, item.trashedPath.c_str(), current.get(), name.c_str()) != 0)
            return failed("cannot rename it back");
    }
    if (unlink(item.infoPath.c_str()) != 0 && errno != ENOENT)
        return { PutBackOutcome::Restored,
                 std::string("its record stays in the trash: ") + std::strerror(errno) };
    return { PutBackOutcome::Restored, {} };
}

} // namespace varnock
