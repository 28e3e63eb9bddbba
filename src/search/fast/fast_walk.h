#pragma once

#include "search/image_catalog.h"
#include "search/pair_walk.h"
#include "search/policies.h"
#include "search/search_progress.h"

#include <memory>

namespace varnock {

// The fast walk of one pass: within catalog's list when partners is none, catalog against
// partners otherwise.
std::unique_ptr<PairWalk> makeFastWalk(ImageCatalog& catalog, const PassSettings& pass,
                                       SearchProgress& progress, ImageCatalog* partners);

} // namespace varnock
