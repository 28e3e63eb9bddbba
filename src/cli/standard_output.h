#pragma once

#include <atomic>
#include <string_view>

namespace varnock {

// Standard output of varnock-cli. A line that cannot be written (a full disk, an I/O error, a
// closed descriptor) says so on standard error once and stops the running job as Stop does; a
// reader that closed its end of a pipe stops it without a word.

// Expects guardStandardStreams (platform/standard_streams.h) called first.

// The stop flag of the job that runs now, or none.
void stopOnOutputFailure(std::atomic<bool>* stop);

// Writes text and a newline and flushes them. After a failure nothing more is written.
void writeOutputLine(std::string_view text);

bool outputFailed();

// The program's exit status once everything was written: 1 when output failed. When the reader
// of a pipe went away, ends the program by SIGPIPE instead, as a shell expects of `| head`.
int finishOutput(int status);

} // namespace varnock
