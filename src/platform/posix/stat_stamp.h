#pragma once

#include "platform/file_system.h"
#include "platform/result.h"

#include <optional>
#include <sys/stat.h>

namespace varnock {

// For the POSIX and freedesktop.org code: the engine's stamp of what stat, lstat or fstat gave.
FileStamp stampOf(const struct stat& status);
FileTime toFileTime(const timespec& time);
timespec toTimespec(FileTime time);
// The times of the folder at path, relative to the descriptor folder as statx takes it.
std::optional<FolderTimes> readFolderTimesAt(int folder, const char* path, int flags);

// The failure errno tells of.
Failure failureFromErrno();

} // namespace varnock
