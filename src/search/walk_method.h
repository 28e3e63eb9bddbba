#pragma once

#include "search/image_catalog.h"
#include "search/pair_walk.h"
#include "search/policies.h"
#include "search/search_progress.h"

#include <memory>

namespace varnock {

class WorkerPool;

// The walk of one pass by the job's walk method: within catalog's list when partners is none,
// catalog against partners otherwise.
std::unique_ptr<PairWalk> makePairWalk(ImageCatalog& catalog, const PassSettings& pass,
                                       SearchProgress& progress, ImageCatalog* partners);

// Who reads the headers of a folder's files ahead while it is scanned: the fast walk's workers.
// None for the plain walk, which reads each one on the job thread in its turn.
WorkerPool* headerReaders(const SearchContext& context);

} // namespace varnock
