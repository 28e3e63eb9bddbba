#include "platform/text_format.h"

#include "platform/local_time.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <ctime>

namespace varnock {

std::string formatText(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    // The measuring pass uses up the list it is given, so it gets a copy and the writing pass the
    // original.
    va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (length > 0) {
        // One byte more for the NUL that vsnprintf writes: "abc" takes 4, and pop_back drops the
        // last.
        text.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, arguments);
        text.pop_back();
    }
    va_end(arguments);
    return text;
}

std::string formatDateText(FileTime time) {
    std::tm local {};
    toLocalTime(time.wholeSeconds(), local);
    return formatText("%04d/%02d/%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                      local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

FileTime currentTime() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, FileTime::TICKS_PER_SECOND>>;
    return FileTime { std::chrono::floor<Ticks>(now).count() };
}

} // namespace varnock
