#include "platform/trash_folders.h"

#include <algorithm>
#include <cstdlib>

namespace varnock {

namespace {

bool isUserId(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string_view lastName(std::string_view path) {
    // Trailing slashes go first, so "/mnt/.Trash/" still gives ".Trash" and not an empty name.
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

// $XDG_DATA_HOME/Trash, or ~/.local/share/Trash where that is unset or relative (which the
// specification tells readers to ignore); none without a home.
std::optional<std::string> homeTrashPath() {
    if (const auto dataHome = absoluteVariable("XDG_DATA_HOME"))
        return joinPath(*dataHome, "Trash");
    if (const auto home = absoluteVariable("HOME"))
        return joinPath(*home, ".local/share/Trash");
    return std::nullopt;
}

} // namespace

TrashFolders::TrashFolders() : m_homeTrashPath(homeTrashPath()) {}

bool TrashFolders::isHomeTrash(const FileIdentity& identity) {
    // Once found, the identity is kept and the path is not looked at again. Until then m_homeTrash
    // is empty, which equals no identity, so the answer is false.
    if (!m_homeTrash && m_homeTrashPath) {
        if (const auto stamp = statPath(*m_homeTrashPath))
            m_homeTrash = stamp->identity;
    }
    return m_homeTrash == identity;
}

bool TrashFolders::isTrashName(std::string_view folder, std::string_view name) {
    static constexpr std::string_view SHARED_TRASH = ".Trash";
    static constexpr std::string_view OWN_TRASH_PREFIX = ".Trash-";
    // ".Trash-1000" counts in whatever folder it lies, ".Trash-old" does not; a bare "1000" counts
    // only directly inside a ".Trash".
    if (name.starts_with(OWN_TRASH_PREFIX) && isUserId(name.substr(OWN_TRASH_PREFIX.size())))
        return true;
    return lastName(folder) == SHARED_TRASH && isUserId(name);
}

} // namespace varnock
