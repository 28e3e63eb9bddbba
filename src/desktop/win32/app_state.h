#pragma once

#include <string>
#include <vector>

namespace varnock::win32 {

// What start-up learnt, handed to the main window.
struct AppState {
    // The folders the command line named, in its order; each becomes a row of list A.
    std::vector<std::string> startFolders;
};

} // namespace varnock::win32
