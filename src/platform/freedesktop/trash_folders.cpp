#include "platform/trash_folders.h"

#include "platform/freedesktop/gio_handles.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace varnock {

namespace {

bool isUserId(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string_view lastName(std::string_view path) {
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::optional<std::string> absoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    if (!value || value[0] != '/')
        return std::nullopt;
    return std::string(value);
}

bool isRealDirectory(const std::string& path, struct stat& status) {
    return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The freedesktop.org Trash specification's checks: $topdir/.Trash must be a sticky folder and no
// link, and a .Trash-$uid folder must be this user's; anything else may be another user's trap.
std::vector<TrashFolder> topDirectoryTrashes(const std::string& topdir) {
    std::vector<TrashFolder> trashes;
    const std::string uid = std::to_string(getuid());
    const std::string top = topdir == "/" ? std::string() : topdir;
    struct stat status {};
    if (isRealDirectory(top + "/.Trash", status) && (status.st_mode & S_ISVTX) &&
        isRealDirectory(top + "/.Trash/" + uid, status))
        trashes.push_back({ top + "/.Trash/" + uid, topdir });
    if (isRealDirectory(top + "/.Trash-" + uid, status) && status.st_uid == getuid())
        trashes.push_back({ top + "/.Trash-" + uid, topdir });
    return trashes;
}

} // namespace

// The XDG base directory rules say to ignore a relative value.
std::optional<std::string> homeTrashPath() {
    if (const auto dataHome = absoluteVariable("XDG_DATA_HOME"))
        return joinPath(*dataHome, "Trash");
    if (const auto home = absoluteVariable("HOME"))
        return joinPath(*home, ".local/share/Trash");
    return std::nullopt;
}

TrashFolders::TrashFolders() : m_homeTrashPath(homeTrashPath()) {}

bool TrashFolders::isHomeTrash(const FileIdentity& identity) {
    if (!m_homeTrash && m_homeTrashPath) {
        if (const auto stamp = statPath(*m_homeTrashPath))
            m_homeTrash = stamp->identity;
    }
    return m_homeTrash == identity;
}

bool TrashFolders::isTrashName(std::string_view folder, std::string_view name) {
    static constexpr std::string_view SHARED_TRASH = ".Trash";
    static constexpr std::string_view OWN_TRASH_PREFIX = ".Trash-";
    if (name.starts_with(OWN_TRASH_PREFIX) && isUserId(name.substr(OWN_TRASH_PREFIX.size())))
        return true;
    return lastName(folder) == SHARED_TRASH && isUserId(name);
}

std::optional<std::string> trashFolderHolding(const std::string& folder) {
    const std::unique_ptr<char, decltype(&std::free)> resolved { realpath(folder.c_str(), nullptr),
                                                                 &std::free };
    if (!resolved)
        return std::nullopt;
    TrashFolders trashes;
    for (std::string current = resolved.get();; current = parentFolder(current)) {
        if (current == "/")
            return std::nullopt;
        if (TrashFolders::isTrashName(parentFolder(current), lastName(current)))
            return current;
        if (const auto stamp = statPath(current); stamp && trashes.isHomeTrash(stamp->identity))
            return current;
    }
}

std::string canonicalPath(const std::string& path) {
    const CharHandle canonical { g_canonicalize_filename(path.c_str(), nullptr) };
    return canonical.get();
}

std::string topDirectory(const std::string& path) {
    std::string current = canonicalPath(path);
    struct stat status {};
    while (stat(current.c_str(), &status) != 0 && current != "/")
        current = parentFolder(current);
    const dev_t device = status.st_dev;
    while (current != "/") {
        const std::string parent = parentFolder(current);
        if (stat(parent.c_str(), &status) != 0 || status.st_dev != device)
            break;
        current = parent;
    }
    return current;
}

std::vector<TrashFolder> trashFoldersFor(const std::vector<std::string>& paths) {
    std::vector<TrashFolder> trashes;
    const auto add = [&](const TrashFolder& trash) {
        const bool known =
            std::any_of(trashes.begin(), trashes.end(),
                        [&](const TrashFolder& other) { return other.path == trash.path; });
        if (!known)
            trashes.push_back(trash);
    };
    if (const auto home = homeTrashPath(); home && isDirectory(*home)) {
        const std::string trash = canonicalPath(*home);
        add({ trash, parentFolder(trash) });
    }
    for (const std::string& path : paths) {
        for (const TrashFolder& trash : topDirectoryTrashes(topDirectory(path)))
            add(trash);
    }
    return trashes;
}

} // namespace varnock
