#include "platform/byte_stream.h"
#include "search/jpeg_header.h"

#include <cstdint>
#include <cstdlib>
#include <span>

// The header reader on bytes in memory: any input must end in 0 or 1, never in a crash, a read
// outside the input or a loop without end.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    varnock::MemoryStream stream(std::span<const unsigned char>(data, size));
    varnock::JpegHeaderInfo info;
    const int result = varnock::readJpegHeader(stream, info);
    if (result != 0 && result != 1)
        std::abort();
    // What is loaded to follow the scan is a part of the input, never more.
    if (info.scanData.size() > size)
        std::abort();
    return 0;
}
