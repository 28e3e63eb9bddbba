#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace varnock {

// The companion tools that may sit beside the program, in the order their paths are kept.
enum class CompanionTool { Zumbrel, Torvane, Mislow, Quadrel, Pexilo };
inline constexpr std::size_t COMPANION_TOOL_COUNT = 5;

// What start-up learnt, kept by the main window for its whole life.
struct AppState {
    // The folder the command line named; empty when there is none.
    std::string startFolder;
    // Indexed by CompanionTool: the file to launch, or empty where the tool was not found.
    std::array<std::string, COMPANION_TOOL_COUNT> toolPath;
};

} // namespace varnock
