#pragma once

namespace varnock {

// Call first in a command-line program's main. A standard descriptor that is closed gets a
// read-only stand-in, so that no file the program opens takes its number and receives what is
// meant for it, while a write to it still fails; a write to a pipe whose reader went away fails
// (EPIPE) instead of ending the program at once.
void guardStandardStreams();

// Ends the program as a write to a pipe without a reader ends one that does not guard against it
// (by SIGPIPE on Linux), as a shell expects of a writer into `| head`.
[[noreturn]] void endAsClosedPipe();

} // namespace varnock
