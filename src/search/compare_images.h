#pragma once

#include "search/sample_buffer.h"
#include "search/search_context.h"
#include "search/search_progress.h"
#include "search/size_key.h"

#include <optional>

namespace varnock {

// A pair that passed both tests.
struct PairMatch {
    FileStamp stampA; // the files as they were decoded for the full test
    FileStamp stampB;
    int meanDelta { 0 };
    int meanDistance { 0 };
};

// Quick test on the samples, then the full test on every pixel. On a match the statistics and
// both pictures go to progress and the window is told. A is the pair's first file.
std::optional<PairMatch> compareImages(const SampleBuffer& samplesA, const CatalogFile& fileA,
                                       const SampleBuffer& samplesB, const CatalogFile& fileB,
                                       SizeKey key, int sampleCount, int threshold,
                                       SearchProgress& progress, const SearchContext& context);

} // namespace varnock
