#include "texts/byte_size_text.h"

#include <gtest/gtest.h>
#include <limits>

namespace varnock {
namespace {

TEST(ReadableByteSize, BytesBelowAKilobyteThenOneDecimalOfTheLargestUnit) {
    const std::pair<std::uint64_t, const char*> cases[] = {
        { 0, "0 bytes" },
        { 1, "1 byte" },
        { 812, "812 bytes" },
        { 999, "999 bytes" },
        { 1000, "1.0 kB" },
        { 1049, "1.0 kB" },
        { 1050, "1.1 kB" },
        { 51'423'112, "51.4 MB" },
        // Rounding up to the next unit names that unit.
        { 999'949, "999.9 kB" },
        { 999'950, "1.0 MB" },
        { 999'999'999, "1.0 GB" },
        { 3'000'000'000'000, "3.0 TB" },
        { std::numeric_limits<std::uint64_t>::max(), "18.4 EB" },
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(readableByteSize(bytes), text) << bytes;
}

} // namespace
} // namespace varnock
