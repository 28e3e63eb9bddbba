#pragma once

#include "platform/compiler.h"
#include "platform/file_system.h"

#include <string>

namespace varnock {

// printf into a string of whatever length the result needs.
std::string formatText(const char* format, ...) VARNOCK_PRINTF_FORMAT(1, 2);

// Local time as "%04d/%02d/%02d %02d:%02d:%02d".
std::string formatDateText(FileTime time);

FileTime currentTime();

} // namespace varnock
