#pragma once

// The companion tools that may sit beside the program, as every front end names and keeps them;
// how one is found and started is each platform's own.

#include <array>
#include <cstddef>
#include <string>

namespace varnock {

// In the order their paths are kept:
enum class CompanionTool { Zumbrel, Torvane, Mislow, Quadrel, Pexilo };
inline constexpr std::size_t COMPANION_TOOL_COUNT = 5;
// Indexed by CompanionTool: the file to launch, or empty where the tool was not found.
using ToolPaths = std::array<std::string, COMPANION_TOOL_COUNT>;

// The number every companion tool receives after the folder.
inline constexpr const char* COMPANION_TOOL_MODE = "1";

// The tool's name, which its executable bears ("Zumbrel").
const char* companionToolName(CompanionTool tool);

// Shown when a tool found at start-up is no file any more, in the program's language.
std::string toolMissingText();

} // namespace varnock
