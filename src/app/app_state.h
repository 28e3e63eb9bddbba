#pragma once

#include "lists/companion_launch.h"

#include <string>

namespace varnock {

// What start-up learnt, handed to the main window.
struct AppState {
    // The folder the command line named; empty when there is none.
    std::string startFolder;
    ToolPaths toolPath;
};

} // namespace varnock
