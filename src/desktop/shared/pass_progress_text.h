#pragma once

// What the progress bar over the running pass's result line shows, the same in every front end:
// how far the walk is, or while nobody knows how many files there are, only how many loaded.

#include "search/search_progress.h"

#include <optional>
#include <string>

namespace varnock {

// Steps of the bar; finer than its width in pixels.
inline constexpr int PASS_PROGRESS_STEPS = 1000;

struct PassProgressShown {
    // The bar's position out of PASS_PROGRESS_STEPS; none before the walk, when the bar only
    // shows that something moves.
    std::optional<int> step;
    std::string text; // in the program's language, UTF-8
};

PassProgressShown passProgressShown(const SearchProgress& progress);

} // namespace varnock
