#pragma once

#include <optional>
#include <string>
#include <windows.h>

namespace varnock::win32 {

// The system's folder browser, centred on the screen and opened at initial when it is a folder;
// the chosen folder, or none when the user cancelled or chose no file-system folder.
std::optional<std::string> browseForFolder(HWND owner, const std::string& initial);

} // namespace varnock::win32
