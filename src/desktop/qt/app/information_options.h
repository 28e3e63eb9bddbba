#pragma once

#include <optional>

namespace varnock {

// Answers --help and --version, which need no window and no display: prints what they ask for
// and gives the exit status. None when the window is to open; every other argument is left to
// the start folders, as the command line of a file manager may hold anything.
std::optional<int> answerInformationOptions(int argumentCount, char** arguments);

} // namespace varnock
