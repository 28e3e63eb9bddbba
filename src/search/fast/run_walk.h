#pragma once

#include "search/compare_images.h"
#include "search/fast/picture_loader.h"
#include "search/fast/run_groups.h"
#include "search/fast/sample_index.h"
#include "search/image_catalog.h"
#include "search/policies.h"
#include "search/sample_grid.h"
#include "search/search_progress.h"

#include <atomic>
#include <cstddef>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace varnock {

// Whether a run is made when the walk reaches it, or ahead on a worker while the walk is busy
// with the run before.
enum class RunStart { Reached, Ahead };

// How the fast walk's full tests take their pictures: decoded whole, to be shown, or compared row
// by row while both files decode, holding neither picture.
enum class FullTests { WholePictures, DecodedRows };

// The fast walk of one run of equal keys. Within a list each position of the run meets the later
// positions of its run; between the lists each position of A's run meets every position of B's
// run. A turn tests one position's pairs in the walk's order and recycles the loser of each
// similar pair.
//
// The run's samples are built ahead on every core, and only the pairs that can pass the sample
// test are tested, with exactly the outcome of the plain walk: a sample built ahead counts as
// built only at the pair where the plain walk would build it, so a file recycled before that
// moment has none, as it would have had none. The workers also look up the partners of the
// coming turns and run the full tests of the coming pairs that pass the sample test, whose
// results the walk then takes in its own order; a pair whose file is recycled meanwhile uses
// none of it. Where the decoder decodes the bytes read, every pair of the run that passes the
// sample test is known once the samples are built (of as many turns at a time as their pairs
// fit, in a run that alike), and the full tests run group by group, each file decoded once for
// all its pairs (RunGroups); the groups hold no pictures, so where they are
// shown, a grouped pair that matches is tested again whole for them.
class RunWalk final {
public:
    // The run of catalog that starts at first.
    RunWalk(ImageCatalog& catalog, const PassSettings& pass, SearchProgress& progress,
            std::size_t first, RunStart start = RunStart::Reached);
    // A's run from firstA against B's run from firstB, both of one key.
    RunWalk(ImageCatalog& catalogA, const PassSettings& pass, SearchProgress& progress,
            ImageCatalog& catalogB, std::size_t firstA, std::size_t firstB);
    ~RunWalk();
    RunWalk(const RunWalk&) = delete;
    RunWalk& operator=(const RunWalk&) = delete;

    // Whether position is one of the run's (of A's run, between the lists).
    bool holds(std::size_t position) const;
    // Just past the run's last position (of A's run, between the lists).
    std::size_t last() const { return m_left.last; }
    void turn(std::size_t position);

    // Looks up the first turns and starts the full tests of their pairs before the walk
    // reaches the run, with pictures of at most budget bytes until it does.
    void startAhead(std::uint64_t budget);
    // What the pictures of the coming pairs may take at most once the walk reaches the run.
    std::uint64_t speculationBytes() const;

private:
    struct Side {
        ImageCatalog* catalog { nullptr };
        std::size_t first { 0 };
        std::size_t last { 0 };
        // Built ahead and not yet needed by any pair, by position - first.
        std::vector<char> pending;
        // Positions with a pending sample, ascending; claimed ones are dropped after each turn.
        std::vector<std::size_t> pendingPositions;
        // Without a sample when the run was made, and not decoded again, by position - first.
        std::vector<char> failed;
    };

    // A coming turn's partners, looked up with the sample its position had then.
    struct TurnPlan {
        std::size_t position { 0 };
        bool lookedUp { false };
        std::vector<std::size_t> proposed; // what the index proposes
        std::vector<std::size_t> passing;  // those of them that passed the sample test then
    };

    struct SampledStamps {
        FileStamp i;
        FileStamp k;
    };
    // The full test of a coming pair, running on a worker.
    struct FullTestResult {
        FullTestPicture pictureI;
        FullTestPicture pictureK;
        std::optional<PixelMeans> means;
    };
    // Whoever takes the test first runs it: the worker it was handed to, or the walk while it
    // waits for another.
    struct SpeculatedTest {
        // Cleared when the walk no longer wants the result: a test not yet begun is skipped.
        std::atomic<bool> wanted { true };
        std::atomic<bool> taken { false };

        bool take() { return wanted && !taken.exchange(true); }
    };
    struct Speculation {
        std::size_t position { 0 };
        std::size_t partner { 0 };
        CatalogFile fileI;
        CatalogFile fileK;
        SampledStamps sampled;
        std::shared_ptr<SpeculatedTest> test;
        std::future<FullTestResult> result; // the worker's, empty when the walk took the test
        std::optional<FullTestResult> takenByWalk;
    };

    RunWalk(ImageCatalog& left, const PassSettings& pass, SearchProgress& progress,
            ImageCatalog* right, std::size_t leftFirst, std::size_t rightFirst, RunStart start);
    Side& right() { return m_right ? *m_right : m_left; }
    const Side& right() const { return m_right ? *m_right : m_left; }
    const SearchContext& context() const { return *m_left.catalog->context; }
    std::size_t firstPartner(std::size_t position) const;
    std::size_t turnsEnd() const;

    void buildAhead(Side& side);
    void makeIndex();
    void groupPairs(std::size_t from);
    std::span<const std::size_t> groupedPartners(std::size_t position) const;
    std::vector<TurnPlan> lookUpFrom(std::size_t position);
    std::optional<std::size_t> groupedPair(std::size_t k) const;
    std::optional<FullTestResult> groupResult(std::size_t pair);
    void lookUp(TurnPlan& plan) const;
    void planFrom(std::size_t position);
    const TurnPlan* planOf(std::size_t position);
    std::vector<std::size_t> partnersToTest(std::size_t position, const TurnPlan* plan);
    void forgetClaimed(Side& side, std::size_t before);

    FullTests fullTests() const;
    std::size_t workerCount() const;
    std::size_t fullWindow() const;
    void speculate();
    std::optional<FullTestResult> speculatedResult(std::size_t k);
    FullTestResult resultOf(Speculation& speculation);
    bool runUntaken(Speculation& speculation);
    // The decodes and the pixels are shared among the workers that are free. sampled: the two
    // files as they were when their samples were taken.
    FullTestResult fullTest(const CatalogFile& fileI, const CatalogFile& fileK,
                            const SampledStamps& sampled, WorkerPool& workers) const;
    FullTestResult comparedWhileDecoding(const FileBytes& readI, const FileBytes& readK) const;
    std::optional<FullTestResult> undecodedCopies(const std::optional<FileBytes>& readI,
                                                  const std::optional<FileBytes>& readK,
                                                  const SampledStamps& sampled) const;

    const CatalogFile& turnFile();
    const SampleBuffer* sampleAt(Side& side, std::size_t position);
    void testPair(std::size_t k);

    const PassSettings m_pass;
    SearchProgress& m_progress;
    Side m_left;
    std::optional<Side> m_right; // between the lists only
    SizeKey m_key { 0 };
    SampleGrid m_grid;
    std::unique_ptr<SampleIndex> m_index;
    // Partners without a sample when the run was made: no look-up knows anything of them.
    std::vector<std::size_t> m_unindexed;
    std::unique_ptr<PictureLoader> m_pictures;
    // Where the decoder decodes the bytes read: the partners that passed the sample test of the
    // turns from m_groupedFirst to just before m_groupedEnd, looked up as the walk reached the
    // first of them, the turn at position having those from m_pairStarts[position -
    // m_groupedFirst], and their tests.
    std::vector<std::size_t> m_pairStarts;
    std::vector<std::size_t> m_pairPartners;
    std::size_t m_groupedFirst { 0 };
    std::size_t m_groupedEnd { 0 };
    std::unique_ptr<RunGroups> m_groups;
    std::deque<TurnPlan> m_plans;        // the coming turns, in order
    std::size_t m_plannedPartners { 0 }; // partners proposed in m_plans
    std::size_t m_lookedUpTurns { 0 };   // over the whole run
    std::size_t m_lookedUpPartners { 0 };
    std::deque<Speculation> m_speculations; // in the walk's order
    // Tests the walk passed by, still to finish before the loader may go.
    std::vector<std::future<FullTestResult>> m_abandoned;
    std::size_t m_speculationWindow { 0 };
    bool m_ahead { false }; // started ahead, with a smaller window, and not yet reached
    // Where speculation goes on: a turn of m_plans and a place in its passing partners.
    std::size_t m_speculatedPlan { 0 };
    std::size_t m_speculatedPartner { 0 };
    std::size_t m_turnPosition { 0 };
    std::optional<std::size_t> m_testedPartner; // the turn's pair under test
    std::optional<CatalogFile> m_turnFile;
};

} // namespace varnock
