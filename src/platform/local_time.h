#pragma once

#include <cstdint>
#include <ctime>

namespace varnock {

// The calendar time of seconds since 1970 UTC in the user's time zone; false when the platform
// cannot tell it (a time out of its range).
bool toLocalTime(std::int64_t seconds, std::tm& local);

} // namespace varnock
