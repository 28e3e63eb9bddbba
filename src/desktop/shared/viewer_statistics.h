#pragma once

// The viewer's statistics line, which "結果一覧" keeps for each pair as well.

#include "search/job_events.h"
#include "search/search_progress.h"

#include <string>

namespace varnock {

// The viewer's status line: the pass prefix, the counters of the running pass, the size of the
// walk's current position and the match statistics, e.g.
// "１．ロード=12 カウント=9 ヒットテスト=2 (w=640 h=480) avg1=25/144 sum1=3/7".
std::string formatViewerStatistics(const SearchProgress& progress);

// The line for one pair of the running pass, as the pass stands: its counters and largest means
// from progress, the pair's own size and means, e.g. what "結果一覧" shows the pair with later.
std::string formatPairStatistics(const SearchProgress& progress, const RecycleRequest& pair);

} // namespace varnock
