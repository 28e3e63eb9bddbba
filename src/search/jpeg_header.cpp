#include "search/jpeg_header.h"

namespace varnock {

int readJpegHeader(ByteStream&, JpegHeaderInfo&) {
    return 0;
}

} // namespace varnock
