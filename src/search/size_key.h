#pragma once

#include <cstdint>

namespace varnock {

// Width in the high 16 bits, height in the low 16 bits: keys order by width, then height.
using SizeKey = std::uint32_t;

constexpr SizeKey makeSizeKey(std::uint16_t width, std::uint16_t height) {
    return (static_cast<SizeKey>(width) << 16) | height;
}
constexpr int keyWidth(SizeKey key) {
    return static_cast<int>(key >> 16);
}
constexpr int keyHeight(SizeKey key) {
    return static_cast<int>(key & 0xFFFF);
}

} // namespace varnock
