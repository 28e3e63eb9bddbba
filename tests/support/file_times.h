#pragma once

#include <cstdint>
#include <string>

namespace varnock::testing {

// Sets the modification time of a file or a folder (not through a link) to seconds and
// nanoseconds since 1970, and its access time with it; false when it could not. Windows keeps the
// time to 100 ns, so nanoseconds below that are dropped there.
bool setModifiedTime(const std::string& path, std::int64_t seconds, long nanoseconds = 0);

} // namespace varnock::testing
