#pragma once

#include "search/image_catalog.h"
#include "search/policies.h"
#include "search/search_progress.h"

namespace varnock {

// Pass 1 or 2: catalogues the ticked folders of the catalogue's list, orders the files by size,
// and unless the pass's inside policy is none compares every pair of equal size, recycling one
// file of each similar pair.
void runWithinListPass(ImageCatalog& catalog, const PassSettings& pass, SearchProgress& progress);

// The comparison walk of a completed catalogue, as pass 1 or 2 runs it after scanning.
void walkWithinList(ImageCatalog& catalog, const PassSettings& pass, SearchProgress& progress);

// Pass 3: every file of A against every file of B of the same size, on the catalogues passes 1
// and 2 built, under the pass's between policy. Catalogue A's stop flag is the one used.
void runCrossListPass(ImageCatalog& catalogA, ImageCatalog& catalogB, const PassSettings& pass,
                      SearchProgress& progress);

} // namespace varnock
