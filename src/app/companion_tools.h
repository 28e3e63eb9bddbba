#pragma once

#include "app/app_state.h"

#include <optional>
#include <string>

namespace varnock {

// The file to launch for a tool whose executable would be candidate: candidate itself, or, when
// candidate is a symbolic link (the platform's shortcut), the file it leads to. None unless that
// is an executable file.
std::optional<std::string> findCompanionTool(const std::string& candidate);

// Looks for every tool beside the program, its executable named after the tool ("Zumbrel").
std::array<std::string, COMPANION_TOOL_COUNT>
locateCompanionTools(const std::string& programFolder);

// The folder of the running executable; empty when the system does not say.
std::string programFolder();

} // namespace varnock
