#pragma once

#include "desktop/win32/list_context_menu.h"

namespace varnock::win32 {

// Every companion tool beside the program, as its executable ("Zumbrel.exe") or a shortcut to
// one ("Zumbrel.exe.lnk"). COM must be initialised.
ToolPaths locateCompanionTools();

} // namespace varnock::win32
