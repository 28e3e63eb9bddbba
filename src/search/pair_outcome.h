#pragma once

#include "search/compare_images.h"
#include "search/image_catalog.h"
#include "search/policies.h"
#include "search/search_progress.h"

#include <cstddef>

namespace varnock {

// What a similar pair found by either walk leaves: the file the pass's policy deletes goes to the
// trash. fileI is at position of catalog, the pass's catalogue; fileK at partner of partners,
// which is catalog itself within a list and catalogue B between the lists.
void settlePair(SearchProgress& progress, const PassSettings& pass, ImageCatalog& catalog,
                std::size_t position, const CatalogFile& fileI, const ImageCatalog& partners,
                std::size_t partner, const CatalogFile& fileK, const PairMatch& match);

} // namespace varnock
