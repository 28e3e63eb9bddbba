#include "platform/stream_error.h"

#include <cerrno>
#include <cstring>

namespace varnock {

void clearStreamError() {
    errno = 0;
}

int streamError() {
    return errno != 0 ? errno : EIO;
}

bool isClosedPipe(int error) {
    return error == EPIPE;
}

std::string streamErrorText(int error) {
    return std::strerror(error);
}

} // namespace varnock
