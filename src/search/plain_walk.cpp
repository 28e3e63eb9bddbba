#include "search/plain_walk.h"

#include "search/compare_images.h"
#include "search/pair_outcome.h"
#include "search/sample_grid.h"

namespace varnock {

namespace {

// A sample is built when a pair first needs it; one that cannot be built is tried again at the
// next pair.
const SampleBuffer* sampleOf(ImageCatalog& catalog, std::size_t position, const CatalogFile& file,
                             const SampleGrid& grid) {
    auto& slot = catalog.samples[position];
    if (!slot)
        slot = buildSampleBuffer(file, catalog.sortedKeys[position], grid, *catalog.context);
    return slot.get();
}

} // namespace

void PlainWalk::turn(std::size_t i, std::size_t firstPartner) {
    const SizeKey key = m_catalog.sortedKeys[i];
    const SampleGrid grid = computeSampleGrid(key);
    const CatalogFile fileI = m_catalog.fileAt(i);
    for (std::size_t k = firstPartner; k < m_partners.size() && m_partners.sortedKeys[k] == key;
         ++k) {
        const CatalogFile fileK = m_partners.fileAt(k);
        // Two paths to one file on disk (a folder ticked twice, a link, a hard link) are no pair.
        if (fileI.identity == fileK.identity)
            continue;
        const SampleBuffer* samplesI = sampleOf(m_catalog, i, fileI, grid);
        const SampleBuffer* samplesK = sampleOf(m_partners, k, fileK, grid);
        if (!samplesI || !samplesK)
            continue;
        const auto match = compareImages(*samplesI, fileI, *samplesK, fileK, key, grid.sampleCount,
                                         m_pass.threshold, m_progress, *m_catalog.context);
        if (match)
            settlePair(m_progress, m_pass, m_catalog, i, fileI, m_partners, k, fileK, *match);
    }
}

} // namespace varnock
