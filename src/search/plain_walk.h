#pragma once

#include "search/image_catalog.h"
#include "search/pair_walk.h"
#include "search/policies.h"
#include "search/search_progress.h"

namespace varnock {

// The reference walk: every pair in turn on the job thread, each sample built whole when a pair
// first needs it. The fast walk must give its outcome to the byte.
class PlainWalk final : public PairWalk {
public:
    // partners is catalog itself within a list.
    PlainWalk(ImageCatalog& catalog, const PassSettings& pass, SearchProgress& progress,
              ImageCatalog& partners)
        : m_catalog(catalog), m_pass(pass), m_progress(progress), m_partners(partners) {}

    void turn(std::size_t position, std::size_t firstPartner) override;

private:
    ImageCatalog& m_catalog;
    const PassSettings m_pass;
    SearchProgress& m_progress;
    ImageCatalog& m_partners;
};

} // namespace varnock
