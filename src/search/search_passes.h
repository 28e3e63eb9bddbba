#pragma once

#include "search/image_catalog.h"
#include "search/search_progress.h"

namespace varnock {

// Pass 1 or 2: catalogues the ticked folders of the catalogue's list, orders the files by size,
// and under policy 1 or 2 compares every pair of equal size, recycling one file of each similar
// pair.
void runWithinListPass(ImageCatalog& catalog, SearchProgress& progress);

// The comparison walk of a completed catalogue, as pass 1 or 2 runs it after scanning.
void walkWithinList(ImageCatalog& catalog, SearchProgress& progress);

// Pass 3: every file of A against every file of B of the same size, on the catalogues passes 1
// and 2 built. Catalogue A's stop flag, result line, policy and threshold are the ones used.
void runCrossListPass(ImageCatalog& catalogA, SearchProgress& progress, ImageCatalog& catalogB);

} // namespace varnock
