#include "platform/console.h"

#include <unistd.h>

namespace varnock {

void setUpConsole() {}

bool standardErrorIsTerminal() {
    return isatty(STDERR_FILENO);
}

std::vector<std::string> readProgramArguments(int argc, char** argv) {
    return { argv, argv + argc };
}

} // namespace varnock
