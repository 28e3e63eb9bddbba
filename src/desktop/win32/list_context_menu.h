#pragma once

#include "desktop/shared/companion_tool.h"
#include "search/folder_rows.h"

#include <windows.h>

namespace varnock::win32 {

enum class JobsRunning { No, Yes };

// Shows the menu of a folder list at a screen point, as it stands at this moment (the entries of
// that list, the tools found, greyed what a running job refuses), and returns the chosen entry's
// id, or 0 when none was chosen.
int trackListContextMenu(HWND owner, ListId list, POINT at, JobsRunning jobs,
                         const ToolPaths& tools);

} // namespace varnock::win32
