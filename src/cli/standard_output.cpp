#include "cli/standard_output.h"

#include "cli/commands.h"
#include "platform/standard_streams.h"
#include "platform/stream_error.h"
#include "texts/translation.h"

#include <cstdio>
#include <iostream>

namespace varnock {

namespace {

// 0 while output works, else the stream error of the first write that failed.
std::atomic<int> g_outputError { 0 };
std::atomic<std::atomic<bool>*> g_stopFlag { nullptr };

void noteFailure(int error) {
    int expected = 0;
    if (!g_outputError.compare_exchange_strong(expected, error))
        return;
    if (!isClosedPipe(error))
        std::fprintf(stderr,
                     cliText("varnock-cli: standard output cannot be written: %s; stopping\n"),
                     streamErrorText(error).c_str());
    if (std::atomic<bool>* stop = g_stopFlag.load())
        stop->store(true);
}

} // namespace

void stopOnOutputFailure(std::atomic<bool>* stop) {
    g_stopFlag.store(stop);
    if (stop && outputFailed())
        stop->store(true);
}

void writeOutputLine(std::string_view text) {
    if (outputFailed())
        return;
    clearStreamError();
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
                         std::fputc('\n', stdout) != EOF && std::fflush(stdout) == 0;
    if (!written)
        noteFailure(streamError());
}

bool outputFailed() {
    return g_outputError.load() != 0;
}

int finishOutput(int status) {
    // What the option parser printed (help, version) went through the C++ stream.
    clearStreamError();
    std::cout.flush();
    if (!std::cout)
        noteFailure(streamError());
    clearStreamError();
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        noteFailure(streamError());
    if (isClosedPipe(g_outputError.load()))
        endAsClosedPipe();
    return outputFailed() && status != EXIT_BAD_ARGUMENTS ? EXIT_FAILED : status;
}

} // namespace varnock
