#include "platform/standard_streams.h"

#include <cstdlib>

namespace varnock {

// Windows hands a program whose standard handle is closed no descriptor to reuse, and has no
// signal for a closed pipe: the write fails, and the program ends as for any unwritable output.
void guardStandardStreams() {}

void endAsClosedPipe() {
    std::_Exit(EXIT_FAILURE);
}

} // namespace varnock
