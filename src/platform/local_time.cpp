#include "platform/local_time.h"

#include <cctype>
#include <ctime>

namespace varnock {

namespace {

bool isDigits(std::string_view text) {
    for (const char character : text) {
        if (!std::isdigit(static_cast<unsigned char>(character)))
            return false;
    }
    return true;
}

int number(std::string_view digits) {
    int value = 0;
    for (const char digit : digits)
        value = value * 10 + (digit - '0');
    return value;
}

} // namespace

std::optional<std::int64_t> parseDeletionDate(std::string_view text) {
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    const std::string_view fields[] = {
        text.substr(0, 4),  text.substr(5, 2),  text.substr(8, 2),
        text.substr(11, 2), text.substr(14, 2), text.substr(17, 2)
    };
    for (const std::string_view field : fields) {
        if (!isDigits(field))
            return std::nullopt;
    }
    std::tm parts {};
    parts.tm_year = number(fields[0]) - 1900;
    parts.tm_mon = number(fields[1]) - 1;
    parts.tm_mday = number(fields[2]);
    parts.tm_hour = number(fields[3]);
    parts.tm_min = number(fields[4]);
    parts.tm_sec = number(fields[5]);
    if (parts.tm_mon < 0 || parts.tm_mon > 11 || parts.tm_mday < 1 || parts.tm_mday > 31 ||
        parts.tm_hour > 23 || parts.tm_min > 59 || parts.tm_sec > 60)
        return std::nullopt;
    parts.tm_isdst = -1;
    const std::tm asked = parts;
    const std::time_t seconds = std::mktime(&parts);
    // mktime moves a date that does not exist (February 30, an hour the clock skipped) to one that
    // does; such a date was never written by a trash, nor meant by a person.
    if (parts.tm_year != asked.tm_year || parts.tm_mon != asked.tm_mon ||
        parts.tm_mday != asked.tm_mday || parts.tm_hour != asked.tm_hour ||
        parts.tm_min != asked.tm_min || parts.tm_sec != asked.tm_sec)
        return std::nullopt;
    return static_cast<std::int64_t>(seconds);
}

} // namespace varnock
