#pragma once

#include "platform/desktop_shell.h"

#include <string>

namespace varnock {

// The number every companion tool receives after the folder.
inline constexpr const char* COMPANION_TOOL_MODE = "1";

// folder without its trailing separators; a root keeps its own.
std::string withoutTrailingSeparator(const std::string& folder);

// Starts the tool at toolPath on folder, detached: the folder (see withoutTrailingSeparator)
// and COMPANION_TOOL_MODE are its two arguments, each passed whole whatever bytes it holds,
// never through a shell. A tool that is not a file any more is not started.
ShellResult launchCompanionTool(DesktopShell& shell, const std::string& toolPath,
                                const std::string& folder);

} // namespace varnock
