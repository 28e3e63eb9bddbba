#pragma once

#include "search/image_catalog.h"
#include "search/sample_grid.h"

#include <cstddef>
#include <vector>

namespace varnock {

// Builds on the job's workers the samples of the sorted positions [first, last) whose slots are
// empty, each as buildSampleBufferFromRows would build it at that moment; a file whose bytes equal
// those of another file among them is decoded once for both. Returns the positions it filled. The
// caller makes sure nothing recycles files meanwhile.
std::vector<std::size_t> prebuildSamples(ImageCatalog& catalog, std::size_t first, std::size_t last,
                                         SizeKey key, const SampleGrid& grid);

} // namespace varnock
