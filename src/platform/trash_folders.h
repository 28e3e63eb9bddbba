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
    TrashFolders();

    // By name: folder is the one holding the entry name.
    static bool isTrashName(std::string_view folder, std::string_view name);
    // The first move to the trash may create it while a job walks, so until it is found it is
    // looked for again.
    bool isHomeTrash(const FileIdentity& identity);

private:
    std::optional<std::string> m_homeTrashPath;
    std::optional<FileIdentity> m_homeTrash;
};

} // namespace varnock
