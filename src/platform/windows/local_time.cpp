#include "platform/local_time.h"

#include "platform/file_system.h"
#include "platform/windows/win32_file_info.h"

#include <windows.h>

namespace varnock {

// The C library's localtime refuses times before 1970; the system's own conversion does not.
bool toLocalTime(std::int64_t seconds, std::tm& local) {
    const FILETIME universal = toFiletime(FileTime::fromSeconds(seconds));
    SYSTEMTIME universalParts {};
    SYSTEMTIME localParts {};
    if (!FileTimeToSystemTime(&universal, &universalParts) ||
        !SystemTimeToTzSpecificLocalTime(nullptr, &universalParts, &localParts))
        return false;
    local = {};
    local.tm_year = localParts.wYear - 1900;
    local.tm_mon = localParts.wMonth - 1;
    local.tm_mday = localParts.wDay;
    local.tm_hour = localParts.wHour;
    local.tm_min = localParts.wMinute;
    local.tm_sec = localParts.wSecond;
    local.tm_wday = localParts.wDayOfWeek;
    local.tm_isdst = -1;
    return true;
}

} // namespace varnock
