#pragma once

#include "fake_decoder.h"
#include "recording_window.h"
#include "search/search_context.h"
#include "search/search_progress.h"
#include "temp_folder.h"

#include <atomic>

namespace varnock::testing {

// What the catalogue's and the passes' tests run a search with: files in a temporary folder, a
// window that records what the search reports, pictures from a fake decoder.
struct SearchHarness {
    TempFolder temp;
    RecordingWindow window;
    FakeDecoder decoder;
    SearchContext context { &window, &window, &window, &decoder, {} };
    std::atomic<bool> stop { false };
    SearchProgress progress;
};

} // namespace varnock::testing
