#pragma once

#include "search/search_window.h"

namespace varnock {

// Job thread. Reads the times of every ticked row's folder anew and has the window show them.
// The window is reached only through its blocking calls; the folders are read on the job thread,
// so that a slow disk never holds up the window. Rows that are unticked, name no directory or
// cannot be read keep their dates.
void refreshTickedFolderDates(SearchWindow& window, ListId list);

} // namespace varnock
