#pragma once

#include "platform/file_system.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnock {

// The folders where the desktop's trash keeps what it took. On Linux (freedesktop.org Trash
// specification) the home trash, known by its identity whatever path leads to it, and the
// top-directory trashes $topdir/.Trash/$uid and $topdir/.Trash-$uid of any user, known by their
// names; on Windows the Recycle Bin's folder at each volume's root, and under Wine its one bin, the
// home trash of Linux.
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

// The trash folder that folder is or lies in, none when it lies in no trash. Links on the way to
// folder are followed, as a chosen folder's are.
std::optional<std::string> trashFolderHolding(const std::string& folder);

// One trash of the freedesktop.org Trash specification.
struct TrashFolder {
    std::string path; // holds files/ and info/
    std::string base; // the folder relative Path= values start from
};

// $XDG_DATA_HOME/Trash, or ~/.local/share/Trash where that is unset or relative; none without a
// home.
std::optional<std::string> homeTrashPath();

// GIO's reading of a path: absolute (from the current folder), without ".", ".." or doubled
// slashes; links are left as they are.
std::string canonicalPath(const std::string& path);

// The top folder of the file system that holds path, or of its nearest existing parent folder.
std::string topDirectory(const std::string& path);

// The home trash ($XDG_DATA_HOME/Trash) and the top-directory trashes of this user
// ($topdir/.Trash/$uid, $topdir/.Trash-$uid) of the file systems that hold paths: those that
// exist and pass the Trash specification's safety checks, each once.
std::vector<TrashFolder> trashFoldersFor(const std::vector<std::string>& paths);

} // namespace varnock
