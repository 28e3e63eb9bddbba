#include "texts/byte_size_text.h"

#include "texts/translation.h"

#include <array>
#include <cstdio>

namespace varnock {

std::string readableByteSize(std::uint64_t bytes) {
    static constexpr std::array<const char*, 6> UNITS { "kB", "MB", "GB", "TB", "PB", "EB" };
    char text[32];
    if (bytes < 1000) {
        // The unit symbols above a kilobyte are the same in every language; the word is not.
        const auto count = static_cast<unsigned long long>(bytes);
        if (bytes == 1)
            std::snprintf(text, sizeof text, cliText("%llu byte"), count);
        else
            std::snprintf(text, sizeof text, cliText("%llu bytes"), count);
        return text;
    }
    double value = static_cast<double>(bytes) / 1000;
    std::size_t unit = 0;
    // 999.96 kB would print as 1000.0 kB: it is 1.0 MB.
    while (value >= 999.95 && unit + 1 < UNITS.size()) {
        value /= 1000;
        ++unit;
    }
    std::snprintf(text, sizeof text, "%.1f %s", value, UNITS[unit]);
    return text;
}

} // namespace varnock
