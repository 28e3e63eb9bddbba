#pragma once

#include "search/image_catalog.h"
#include "search/sample_grid.h"

#include <cstddef>
#include <vector>

namespace varnock {

struct PrebuiltSamples {
    std::vector<std::size_t> filled; // ascending
    // Positions that have no samples and would get none if built again now: their files cannot
    // be decoded, or are recycled. Ascending.
    std::vector<std::size_t> failed;
};

// Builds on the job's workers the samples of the sorted positions [first, last) whose slots are
// empty, each as buildSampleBufferFromRows would build it at that moment; a file whose bytes equal
// those of another file among them is decoded once for both, and a file the job already failed to
// decode, unchanged since, is not decoded again. The caller makes sure nothing recycles files
// meanwhile.
PrebuiltSamples prebuildSamples(ImageCatalog& catalog, std::size_t first, std::size_t last,
                                SizeKey key, const SampleGrid& grid);

} // namespace varnock
