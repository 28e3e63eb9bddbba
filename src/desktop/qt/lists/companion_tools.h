#pragma once

#include "platform/desktop_shell.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace varnock {

// The companion tools that may sit beside the program, how they are found and how they are
// started. In the order their paths are kept:
enum class CompanionTool { Zumbrel, Torvane, Mislow, Quadrel, Pexilo };
inline constexpr std::size_t COMPANION_TOOL_COUNT = 5;
// Indexed by CompanionTool: the file to launch, or empty where the tool was not found.
using ToolPaths = std::array<std::string, COMPANION_TOOL_COUNT>;

// The number every companion tool receives after the folder.
inline constexpr const char* COMPANION_TOOL_MODE = "1";

// folder without its trailing separators; a root keeps its own.
std::string withoutTrailingSeparator(const std::string& folder);

// Starts the tool at toolPath on folder, detached: the folder (see withoutTrailingSeparator)
// and COMPANION_TOOL_MODE are its two arguments, each passed whole whatever bytes it holds,
// never through a shell. A tool that is not a file any more is not started.
ShellResult launchCompanionTool(DesktopShell& shell, const std::string& toolPath,
                                const std::string& folder);

// The file to launch for a tool whose executable would be candidate: candidate itself, or, when
// candidate is a symbolic link (the platform's shortcut), the file it leads to. None unless that
// is an executable file.
std::optional<std::string> findCompanionTool(const std::string& candidate);

// Looks for every tool beside the program, its executable named after the tool ("Zumbrel").
ToolPaths locateCompanionTools(const std::string& programFolder);

} // namespace varnock
