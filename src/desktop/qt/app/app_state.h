#pragma once

#include "desktop/qt/lists/companion_tools.h"

#include <string>
#include <vector>

namespace varnock {

// What start-up learnt, handed to the main window.
struct AppState {
    // The folders the command line named, in its order; each becomes a row of list A.
    std::vector<std::string> startFolders;
    ToolPaths toolPath;
};

} // namespace varnock
