#pragma once

#include "platform/file_system.h"
#include "platform/result.h"

#include <sys/stat.h>

namespace varnock {

// For the POSIX and freedesktop.org code: the engine's stamp of what stat, lstat or fstat gave.
FileStamp stampOf(const struct stat& status);
FileTime toFileTime(const timespec& time);

// The failure errno tells of.
Failure failureFromErrno();

} // namespace varnock
