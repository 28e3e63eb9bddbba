#pragma once

#include "cli/cli_window.h"
#include "search/search_progress.h"

namespace varnock {

// The run's last lines, when its walks passed anything over: "passed over: 3 files named .jpeg,
// 2 unreadable .jpg files" for the files a catalogue could not take, each of them named before
// it when namesFiles, and "not followed: N links, M mount points". In JSON one "not-followed"
// event carries all four counts. Nothing when they passed over nothing.
void printWalkSummary(OutputFormat format, const SearchProgress& progress, bool namesFiles = false);

} // namespace varnock
