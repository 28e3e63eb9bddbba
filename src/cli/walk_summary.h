#pragma once

#include "cli/cli_window.h"
#include "search/search_progress.h"

namespace varnock {

// The run's last line when its walks passed over links or mount points:
// "not followed: N links, M mount points". Nothing when they passed over none.
void printNotFollowed(OutputFormat format, const SearchProgress& progress);

} // namespace varnock
