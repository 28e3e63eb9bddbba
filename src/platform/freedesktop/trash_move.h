#pragma once

#include "platform/folder_handle.h"
#include "platform/trash.h"

#include <string>

namespace varnock {

// Moves the entry name of folder (held open; path is where it was found) into a trash of the
// freedesktop.org Trash specification: the home trash when the entry shares the home folder's file
// system, otherwise the top-directory trash of its own ($topdir/.Trash/$uid below a sticky .Trash,
// else $topdir/.Trash-$uid, made when missing). The record is written whole under a temporary
// name and linked to its final name, so that no record is ever seen half written; the entry goes
// by a rename through folder, and counts only when what went is the entry that was looked at.
// Names taken in a trash are not tried again by later moves of this process.
TrashResult moveIntoTrash(const FolderHandle& folder, const std::string& name,
                          const std::string& path);

} // namespace varnock
