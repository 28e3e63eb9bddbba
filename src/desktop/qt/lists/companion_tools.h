#pragma once

#include "desktop/shared/companion_tool.h"
#include "platform/desktop_shell.h"

#include <optional>
#include <string>

namespace varnock {

// How the companion tools are found beside the program and how they are started.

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
