#pragma once

#include <string>
#include <windows.h>

namespace varnock::win32 {

// Why a shell action did not happen; empty when it did.
using ShellFailure = std::string;

// The folder in Explorer.
ShellFailure exploreFolder(HWND owner, const std::string& folder);
// The folder holding folder (a root itself) in Explorer.
ShellFailure exploreParentFolder(HWND owner, const std::string& folder);
// Starts the tool on folder with the mode number; the tool is not waited for.
ShellFailure launchTool(HWND owner, const std::string& tool, const std::string& folder);
// The folder without its trailing separators; a root keeps its own.
std::string withoutTrailingSeparator(const std::string& folder);

} // namespace varnock::win32
