#pragma once

#include <string>

namespace varnock::testing {

struct CommandResult {
    int exitCode { -1 };
    std::string output; // standard output
};

// Runs a shell command line and collects its standard output.
CommandResult runCommand(const std::string& commandLine);

// text in single quotes for the shell.
std::string shellQuoted(const std::string& text);

// varnock-cli's human output without its start lines, which carry the clock time.
std::string withoutStartLines(const std::string& output);

} // namespace varnock::testing
