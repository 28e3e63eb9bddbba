#pragma once

#include "platform/file_system.h"

#include <optional>
#include <string>
#include <string_view>

namespace varnock {

// The folders where a desktop trash keeps what it took (freedesktop.org Trash specification): the
// home trash, known by its identity whatever path leads to it, and the top-directory trashes
// $topdir/.Trash/$uid and $topdir/.Trash-$uid of any user, known by their names.
class TrashFolders {
public:
    // Looks the home trash up once, as it is now.
    TrashFolders();

    // By name: folder is the one holding the entry name.
    static bool isTrashName(std::string_view folder, std::string_view name);
    bool isHomeTrash(const FileIdentity& identity) const { return m_homeTrash == identity; }

private:
    std::optional<FileIdentity> m_homeTrash;
};

// $XDG_DATA_HOME/Trash, or ~/.local/share/Trash where that is unset or relative (which the
// specification tells readers to ignore); none without a home.
std::optional<std::string> homeTrashPath();

} // namespace varnock
