#pragma once

#include "platform/file_system.h"
#include "platform/result.h"

#include <optional>
#include <string>
#include <windows.h>

namespace varnock {

FileTime fileTimeOf(const FILETIME& time);
FILETIME toFiletime(FileTime time);

// The stamp of an open file or folder.
Result<FileStamp> stampOf(HANDLE file);

// How a path is opened for a look: through whatever links lead to it, or the link itself.
enum class LinkOpening { Follow, LinkItself };

// Opens path to read its attributes, a folder too.
Result<FileStamp> lookAt(const std::string& path, LinkOpening opening);

// The failure GetLastError tells of.
Failure lastErrorFailure();

// A reparse point that leads elsewhere: a symbolic link, a junction or a mount point. Wine marks
// links to folders with the attribute and no tag.
bool isLinkEntry(DWORD attributes, DWORD reparseTag);

} // namespace varnock
