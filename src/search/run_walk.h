#pragma once

#include "search/image_catalog.h"
#include "search/picture_loader.h"
#include "search/sample_grid.h"
#include "search/sample_index.h"
#include "search/search_progress.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace varnock {

// The pairs of one run of equal keys. Within a list each position of the run meets the later
// positions of its run; between the lists each position of A's run meets every position of B's
// run. A turn tests one position's pairs in the walk's order and recycles the loser of each
// similar pair.
//
// The plain walk tests every pair and builds each sample when a pair first needs it. The fast
// walk builds the run's samples ahead on every core and tests only the pairs that can pass the
// sample test, with exactly the outcome of the plain walk: a sample built ahead counts as built
// only at the pair where the plain walk would build it, so a file recycled before that moment
// has none, as it would have had none.
class RunWalk final {
public:
    // The run of catalog that starts at first.
    RunWalk(ImageCatalog& catalog, SearchProgress& progress, std::size_t first);
    // A's run from firstA against B's run from firstB, both of one key.
    RunWalk(ImageCatalog& catalogA, SearchProgress& progress, ImageCatalog& catalogB,
            std::size_t firstA, std::size_t firstB);
    ~RunWalk();
    RunWalk(const RunWalk&) = delete;
    RunWalk& operator=(const RunWalk&) = delete;

    // Whether position is one of the run's (of A's run, between the lists).
    bool holds(std::size_t position) const;
    void turn(std::size_t position);

private:
    struct Side {
        ImageCatalog* catalog { nullptr };
        std::size_t first { 0 };
        std::size_t last { 0 };
        // Built ahead and not yet needed by any pair, by position - first.
        std::vector<char> pending;
        // Positions with a pending sample, ascending; claimed ones are dropped after each turn.
        std::vector<std::size_t> pendingPositions;
    };

    RunWalk(ImageCatalog& left, SearchProgress& progress, ImageCatalog* right,
            std::size_t leftFirst, std::size_t rightFirst);
    Side& right() { return m_right ? *m_right : m_left; }
    const SearchContext& context() const { return *m_left.catalog->context; }
    bool fast() const { return context().fastWalk(); }

    void buildAhead(Side& side);
    void makeIndex();
    std::vector<std::size_t> partnersToTest(std::size_t position);
    void forgetClaimed(Side& side, std::size_t before);

    const CatalogFile& turnFile();
    const SampleBuffer* sampleAt(Side& side, std::size_t position, const CatalogFile* file);
    void testPlainPair(std::size_t k);
    void testFastPair(std::size_t k);
    void settle(const CatalogFile& fileI, std::size_t k, const CatalogFile& fileK,
                const PairMatch& match);

    SearchProgress& m_progress;
    Side m_left;
    std::optional<Side> m_right; // between the lists only
    SizeKey m_key { 0 };
    SampleGrid m_grid;
    std::unique_ptr<SampleIndex> m_index;
    // Partners without a sample when the index was made: the index knows nothing of them.
    std::vector<std::size_t> m_unindexed;
    std::unique_ptr<PictureLoader> m_pictures;
    std::size_t m_turnPosition { 0 };
    std::optional<CatalogFile> m_turnFile;
};

} // namespace varnock
