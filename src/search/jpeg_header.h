#pragma once

#include "platform/byte_stream.h"

#include <cstdint>
#include <vector>

namespace varnock {

struct JpegHeaderInfo {
    std::uint16_t width { 0 };  // X of the last frame header read
    std::uint16_t height { 0 }; // Y of the last frame header read
    // The rest of the file after the first start of scan, when the reader had to follow the
    // entropy-coded data. Freed with the record.
    std::vector<unsigned char> scanData;
};

// Largest remainder the reader loads to follow a file whose frame header gives no size.
inline constexpr std::uint64_t MAX_SCAN_DATA_BYTES = 256ull << 20;

// Reads markers (ITU-T T.81, B.1) up to the first frame header that gives both dimensions.
// Returns 1 when the size is known, else 0. The stream is left open at an unspecified position.
int readJpegHeader(ByteStream& file, JpegHeaderInfo& info);

} // namespace varnock
