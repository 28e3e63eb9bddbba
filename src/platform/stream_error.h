#pragma once

#include <string>

namespace varnock {

// The C library's report of a failed write or flush of a standard stream, as a code of its own.
// Clear it before the write and read it right after the write failed.
void clearStreamError();
// Never 0: an input/output error where the library reported none.
int streamError();
// A pipe whose reader went away.
bool isClosedPipe(int error);
std::string streamErrorText(int error);

} // namespace varnock
