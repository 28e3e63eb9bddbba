#pragma once

#include "search/search_progress.h"
#include "search/search_request.h"

#include <chrono>
#include <string>
#include <vector>

namespace varnock {

using Clock = std::chrono::steady_clock;

// " 42% 1:05 left": the share of a whole search done and, when known, the time left; nothing
// before the share can be told.
std::string estimateText(double share, std::optional<std::chrono::seconds> left);

// How far a search is, for its progress line. Each pass that compares counts for an equal share
// of the search, which its comparison walk goes through position by position. The time left is
// told once the running pass has walked a few seconds, at the pace of the search so far.
class ProgressEstimate final {
public:
    ProgressEstimate(const SearchPolicies& policies, Clock::time_point start);

    // Call at each tick with the record as it is now.
    std::string text(const SearchProgress& progress, Clock::time_point now);

private:
    // The passes that compare, in the order they run.
    std::vector<int> m_passes;
    Clock::time_point m_start;
    int m_walkingPass { 0 };
    Clock::time_point m_walkStart;
};

} // namespace varnock
