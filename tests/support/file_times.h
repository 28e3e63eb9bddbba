#pragma once

#include <cstdint>
#include <string>

namespace varnock::testing {

// Sets the modification time of a file or a folder (not through a link) to seconds since 1970,
// and its access time with it; false when it could not.
bool setModifiedTime(const std::string& path, std::int64_t seconds);

} // namespace varnock::testing
