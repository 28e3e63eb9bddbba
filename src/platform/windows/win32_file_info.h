#pragma once

#include "platform/file_system.h"

#include <optional>
#include <string>
#include <windows.h>

namespace varnock {

FileTime fileTimeOf(const FILETIME& time);
FILETIME toFiletime(FileTime time);

// What a look at an open file gives: its stamp and whether it is a folder.
struct OpenedFileInfo {
    FileStamp stamp;
    bool isDirectory { false };
};
std::optional<OpenedFileInfo> infoOf(HANDLE file);

// How a path is opened for a look: through whatever links lead to it, or the link itself.
enum class LinkOpening { Follow, LinkItself };

// Opens path to read its attributes, a folder too; none with the last error set when it fails.
std::optional<OpenedFileInfo> lookAt(const std::string& path, LinkOpening opening);

// A reparse point that leads elsewhere: a symbolic link, a junction or a mount point. Wine marks
// links to folders with the attribute and no tag.
bool isLinkEntry(DWORD attributes, DWORD reparseTag);

} // namespace varnock
