#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string_view>

namespace varnock {

// The calendar time of seconds since 1970 UTC in the user's time zone; false when the platform
// cannot tell it (a time out of its range).
bool toLocalTime(std::int64_t seconds, std::tm& local);

// "YYYY-MM-DDThh:mm:ss" in local time, as a trash record's DeletionDate= writes it, as seconds
// since 1970; none when malformed.
std::optional<std::int64_t> parseDeletionDate(std::string_view text);

} // namespace varnock
