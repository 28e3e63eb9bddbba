#pragma once

#include "search/size_key.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace varnock {

// Memory the fast walk's decodes may hold at once, beside the run's samples: decoded pictures
// and the decoder's own buffers.
inline constexpr std::uint64_t DECODE_BUDGET_BYTES = 768ull << 20;
inline constexpr std::uint64_t PICTURE_BYTES_PER_PIXEL = 4;
// The decoder's worst case beside the picture: a progressive file keeps every coefficient, two
// bytes for each of up to three samples a pixel, until its last scan.
inline constexpr std::uint64_t WORKING_BYTES_PER_PIXEL = 6;
// A file read whole for its full test is at most this many bytes a pixel; photographs take a
// fraction of it, and a file padded beyond it is decoded from its path.
inline constexpr std::uint64_t READ_BYTES_PER_PIXEL = 1;

inline std::uint64_t pixelsOf(SizeKey key) {
    return std::max<std::uint64_t>(static_cast<std::uint64_t>(keyWidth(key)) * keyHeight(key), 1);
}

} // namespace varnock
