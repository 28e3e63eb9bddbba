#include "search/fast/run_walk.h"

#include "search/compare_images.h"
#include "search/fast/decode_budget.h"
#include "search/fast/prebuild_samples.h"
#include "search/fast/worker_pool.h"
#include "search/pair_outcome.h"

#include <algorithm>
#include <chrono>

namespace varnock {

namespace {

// Below this many partners every pair is tested: the index would not pay for itself.
constexpr std::size_t INDEXED_RUN_LENGTH = 32;
// Partners of coming turns looked up at most at a time, eight bytes each; a turn with more
// partners is looked up alone. The first turns are looked up as if every partner were
// proposed, the later ones as many as the proposals so far leave room for.
constexpr std::size_t PLANNED_PARTNERS = 1 << 22;
constexpr std::size_t PLANNED_TURNS = 8192;
constexpr std::size_t SPECULATIONS_PER_WORKER = 2;
// Pairs that pass the sample test held at most for a run's groups, about fifty bytes each; a run
// so alike that it has more is grouped a part of its turns at a time, and a file with pairs in two
// parts is decoded once in each.
constexpr std::size_t MOST_GROUPED_PAIRS = 1 << 20;

// Bytes a run's coming pairs hold at most. A test of whole pictures holds both pictures, and the
// decoders' buffers of the decodes running at once, two for each pair and one for each thread at
// most; a test that compares while it decodes holds both files' bytes, and its decoders' buffers
// go through the context's gate.
std::uint64_t speculationBytes(SizeKey key, std::size_t window, std::size_t threads,
                               FullTests tests) {
    if (tests == FullTests::DecodedRows)
        return window * 2 * READ_BYTES_PER_PIXEL * pixelsOf(key);
    const std::uint64_t pictures = 2 * PICTURE_BYTES_PER_PIXEL * pixelsOf(key);
    const std::uint64_t decode = WORKING_BYTES_PER_PIXEL * pixelsOf(key);
    return window * pictures + std::min(2 * window, threads) * decode;
}

// Coming pairs whose full tests may run at once within budget beside the one the walk holds.
// With whole pictures twelve-megapixel photographs have two pairs ahead, 1920 × 1080 ones twice as
// many as workers, and pictures of which one pair does not fit none, so that only the walk's own
// test runs; compared as they decode, twelve-megapixel ones have twice as many as workers too.
std::size_t speculationWindow(SizeKey key, std::size_t workers, std::uint64_t budget,
                              FullTests tests) {
    std::size_t window = 0;
    while (window < SPECULATIONS_PER_WORKER * workers &&
           speculationBytes(key, window + 2, workers + 1, tests) <= budget)
        ++window;
    return window;
}

} // namespace

RunWalk::RunWalk(ImageCatalog& catalog, const PassSettings& pass, SearchProgress& progress,
                 std::size_t first, RunStart start)
    : RunWalk(catalog, pass, progress, nullptr, first, first, start) {}

RunWalk::RunWalk(ImageCatalog& catalogA, const PassSettings& pass, SearchProgress& progress,
                 ImageCatalog& catalogB, std::size_t firstA, std::size_t firstB)
    : RunWalk(catalogA, pass, progress, &catalogB, firstA, firstB, RunStart::Reached) {}

RunWalk::RunWalk(ImageCatalog& left, const PassSettings& pass, SearchProgress& progress,
                 ImageCatalog* right, std::size_t leftFirst, std::size_t rightFirst, RunStart start)
    : m_pass(pass), m_progress(progress), m_key(left.sortedKeys[leftFirst]),
      m_grid(computeSampleGrid(m_key)) {
    m_left.catalog = &left;
    m_left.first = leftFirst;
    m_left.last = runEnd(left, leftFirst);
    if (right) {
        m_right = Side {};
        m_right->catalog = right;
        m_right->first = rightFirst;
        m_right->last = runEnd(*right, rightFirst);
    }
    m_speculationWindow = fullWindow();
    buildAhead(m_left);
    if (m_right)
        buildAhead(*m_right);
    makeIndex();
    if (context().decoder->decodesByContent())
        groupPairs(m_left.first);
    // Tests that compare as they decode take whole pictures only for files too large to read, and
    // beside the groups only the walk's own tests take them.
    m_pictures = std::make_unique<PictureLoader>(
        context(), m_groups || fullTests() == FullTests::DecodedRows ? 2 : m_speculationWindow + 2);
    // A run made ahead leaves the workers to the run the walk is in until it is started.
    if (m_groups && start == RunStart::Reached)
        m_groups->start();
}

RunWalk::~RunWalk() {
    m_groups.reset();
    // The workers' full tests read the catalogue's files through m_pictures.
    for (Speculation& speculation : m_speculations)
        speculation.test->wanted = false;
    for (Speculation& speculation : m_speculations)
        speculation.result.wait();
    for (auto& result : m_abandoned)
        result.wait();
    // Handing back the pictures' memory takes the system a while with many threads about; a
    // worker does it while the walk goes on.
    context().workers().submit([pictures = std::move(m_pictures)]() mutable { pictures.reset(); });
    // Samples built ahead that no pair needed: the plain walk never built them.
    for (Side* side : { &m_left, m_right ? &*m_right : nullptr }) {
        if (!side)
            continue;
        for (const std::size_t position : side->pendingPositions) {
            if (side->pending[position - side->first])
                side->catalog->samples[position].reset();
        }
    }
}

bool RunWalk::holds(std::size_t position) const {
    return position >= m_left.first && position < m_left.last;
}

void RunWalk::buildAhead(Side& side) {
    side.pending.assign(side.last - side.first, 0);
    side.failed.assign(side.last - side.first, 0);
    PrebuiltSamples built = prebuildSamples(*side.catalog, side.first, side.last, m_key, m_grid);
    side.pendingPositions = std::move(built.filled);
    for (const std::size_t position : side.pendingPositions)
        side.pending[position - side.first] = 1;
    for (const std::size_t position : built.failed)
        side.failed[position - side.first] = 1;
}

void RunWalk::makeIndex() {
    const Side& partners = right();
    std::vector<const SampleBuffer*> samples;
    for (std::size_t position = partners.first; position < partners.last; ++position) {
        samples.push_back(partners.catalog->samples[position].get());
        if (!samples.back())
            m_unindexed.push_back(position);
    }
    if (partners.last - partners.first < INDEXED_RUN_LENGTH)
        return;
    m_index = std::make_unique<SampleIndex>(samples, m_grid, m_pass.threshold);
    // Within a list every turn's partners are the files after it, so all of them are looked up
    // at once, unless the run is so alike that their pairs would not fit.
    if (!m_right)
        m_index->proposeLaterPairs(context().workers(), PLANNED_PARTNERS);
}

// The partners that pass the sample test of the turns from `from` on, as many turns as the pairs
// held for groups allow and one at least, and the groups of their tests.
void RunWalk::groupPairs(std::size_t from) {
    const std::size_t last = turnsEnd();
    m_groups.reset();
    m_pairStarts.assign(1, 0);
    m_pairPartners.clear();
    m_groupedFirst = from;
    std::size_t position = from;
    bool full = false;
    while (position < last && !full) {
        for (TurnPlan& plan : lookUpFrom(position)) {
            full =
                position > from && m_pairPartners.size() + plan.passing.size() > MOST_GROUPED_PAIRS;
            if (full)
                break;
            std::sort(plan.passing.begin(), plan.passing.end());
            m_pairPartners.insert(m_pairPartners.end(), plan.passing.begin(), plan.passing.end());
            m_pairStarts.push_back(m_pairPartners.size());
            ++position;
        }
    }
    m_groupedEnd = position;
    std::vector<GroupedFile> files;
    std::vector<GroupPair> pairs;
    std::vector<std::size_t> leftFiles(m_left.last - m_left.first, SIZE_MAX);
    std::vector<std::size_t> rightFiles(m_right ? m_right->last - m_right->first : 0, SIZE_MAX);
    const auto fileOf = [&](const Side& side, std::vector<std::size_t>& known,
                            std::size_t position) {
        std::size_t& file = known[position - side.first];
        if (file == SIZE_MAX) {
            file = files.size();
            files.push_back(
                GroupedFile { side.catalog, position, side.catalog->samples[position]->source });
        }
        return file;
    };
    for (std::size_t turn = 0; turn + 1 < m_pairStarts.size(); ++turn) {
        for (std::size_t pair = m_pairStarts[turn]; pair < m_pairStarts[turn + 1]; ++pair)
            pairs.push_back(GroupPair {
                fileOf(m_left, leftFiles, m_groupedFirst + turn),
                fileOf(right(), m_right ? rightFiles : leftFiles, m_pairPartners[pair]) });
    }
    m_groups =
        std::make_unique<RunGroups>(context(), m_key, m_pass.threshold, std::move(files), pairs);
}

// The grouped partners of the turn at position, ascending; none for a turn outside the groups.
std::span<const std::size_t> RunWalk::groupedPartners(std::size_t position) const {
    if (!m_groups || position < m_groupedFirst || position >= m_groupedEnd)
        return {};
    const std::size_t turn = position - m_groupedFirst;
    return std::span<const std::size_t>(m_pairPartners)
        .subspan(m_pairStarts[turn], m_pairStarts[turn + 1] - m_pairStarts[turn]);
}

// The turn's pair with k among the grouped ones, by its place in m_pairPartners.
std::optional<std::size_t> RunWalk::groupedPair(std::size_t k) const {
    const std::span<const std::size_t> partners = groupedPartners(m_turnPosition);
    const auto found = std::lower_bound(partners.begin(), partners.end(), k);
    if (found == partners.end() || *found != k)
        return std::nullopt;
    return static_cast<std::size_t>(&*found - m_pairPartners.data());
}

// The outcome of a grouped pair, when its group has one.
std::optional<RunWalk::FullTestResult> RunWalk::groupResult(std::size_t pair) {
    auto outcome = m_groups->take(pair);
    if (!outcome)
        return std::nullopt;
    FullTestResult result;
    result.pictureI = FullTestPicture { nullptr, outcome->stampA, nullptr };
    result.pictureK = FullTestPicture { nullptr, outcome->stampB, nullptr };
    result.means = outcome->means;
    return result;
}

// Just past the last position with partners.
std::size_t RunWalk::turnsEnd() const {
    return m_right ? m_left.last : m_left.last - 1;
}

std::size_t RunWalk::firstPartner(std::size_t position) const {
    return m_right ? m_right->first : position + 1;
}

std::size_t RunWalk::workerCount() const {
    return static_cast<std::size_t>(context().workers().threadCount());
}

// With nobody to show the pictures, no test needs them whole.
FullTests RunWalk::fullTests() const {
    const SearchContext& search = context();
    return search.tuning.pictures == PairPictures::NotShown && search.decoder->decodesByContent()
               ? FullTests::DecodedRows
               : FullTests::WholePictures;
}

std::size_t RunWalk::fullWindow() const {
    return speculationWindow(m_key, workerCount(), DECODE_BUDGET_BYTES, fullTests());
}

// A walk started ahead widens its window when it is reached, so it counts the full window, and
// the test the walk holds itself.
std::uint64_t RunWalk::speculationBytes() const {
    return varnock::speculationBytes(m_key, fullWindow() + 1, workerCount() + 1, fullTests());
}

void RunWalk::startAhead(std::uint64_t budget) {
    if (m_groups) {
        m_groups->start();
        return;
    }
    m_ahead = true;
    m_speculationWindow =
        std::min(m_speculationWindow, speculationWindow(m_key, workerCount(), budget, fullTests()));
    m_turnPosition = m_left.first;
    planOf(m_left.first);
    speculate();
}

void RunWalk::turn(std::size_t position) {
    m_turnPosition = position;
    m_turnFile.reset();
    m_testedPartner.reset();
    if (m_ahead) {
        m_ahead = false;
        m_speculationWindow = fullWindow();
    }
    // Past the turns of its groups, a run too alike to group at once groups the next turns.
    if (m_groups && position >= m_groupedEnd && position < turnsEnd()) {
        groupPairs(position);
        m_groups->start();
    }
    const TurnPlan* plan = m_groups ? nullptr : planOf(position);
    const std::vector<std::size_t> partners = partnersToTest(position, plan);
    if (!m_groups)
        speculate();
    for (const std::size_t k : partners)
        testPair(k);
    forgetClaimed(m_left, position + 1);
    if (m_right)
        forgetClaimed(*m_right, m_right->first);
}

// Runs on a worker while the job thread waits: it reads samples nobody changes meanwhile.
void RunWalk::lookUp(TurnPlan& plan) const {
    const SampleBuffer* samples = m_left.catalog->samples[plan.position].get();
    if (!samples)
        return;
    plan.lookedUp = true;
    const Side& partners = right();
    const std::size_t from = firstPartner(plan.position);
    if (m_index) {
        const bool joined =
            !m_right && m_index->laterCandidates(plan.position - partners.first, plan.proposed);
        if (!joined)
            m_index->candidates(*samples, from - partners.first, plan.proposed);
        for (std::size_t& k : plan.proposed)
            k += partners.first;
    } else {
        for (std::size_t k = from; k < partners.last; ++k)
            plan.proposed.push_back(k);
    }
    const FileIdentity identity = m_left.catalog->identityAt(plan.position);
    for (const std::size_t k : plan.proposed) {
        const SampleBuffer* other = partners.catalog->samples[k].get();
        if (other && partners.catalog->identityAt(k) != identity &&
            passesSampleTest(*samples, *other, m_grid.sampleCount, m_pass.threshold))
            plan.passing.push_back(k);
    }
}

// The turns from position on, looked up on the workers, as many as the bound on looked-up
// partners allows.
std::vector<RunWalk::TurnPlan> RunWalk::lookUpFrom(std::size_t position) {
    const std::size_t last = turnsEnd();
    if (position >= last)
        return {};
    const std::size_t perTurn = m_lookedUpTurns == 0 ? right().last - right().first
                                                     : m_lookedUpPartners / m_lookedUpTurns + 1;
    const std::size_t turns =
        std::min({ last - position,
                   std::clamp<std::size_t>(PLANNED_PARTNERS / std::max<std::size_t>(perTurn, 1), 1,
                                           PLANNED_TURNS) });
    std::vector<TurnPlan> plans;
    for (std::size_t turn = 0; turn < turns; ++turn)
        plans.push_back(TurnPlan { position + turn, false, {}, {} });
    context().workers().forEach(turns, [&](std::size_t turn) { lookUp(plans[turn]); });
    for (const TurnPlan& plan : plans)
        m_lookedUpPartners += plan.proposed.size();
    m_lookedUpTurns += turns;
    return plans;
}

void RunWalk::planFrom(std::size_t position) {
    for (TurnPlan& plan : lookUpFrom(position)) {
        m_plannedPartners += plan.proposed.size();
        m_plans.push_back(std::move(plan));
    }
}

const RunWalk::TurnPlan* RunWalk::planOf(std::size_t position) {
    while (!m_plans.empty() && m_plans.front().position < position) {
        m_plannedPartners -= m_plans.front().proposed.size();
        m_plans.pop_front();
        if (m_speculatedPlan > 0) {
            --m_speculatedPlan;
        } else {
            m_speculatedPartner = 0;
        }
    }
    if (m_plans.empty())
        planFrom(position);
    return m_plans.empty() ? nullptr : &m_plans.front();
}

// The partners whose pair can change anything: those that passed the sample test when looked
// up, those without a sample then (their build is tried again), and those whose sample built
// ahead is claimed at this pair. The plan's look-up holds as long as the position's sample does:
// a sample is never replaced, only dropped, so a pair that failed cannot pass later.
std::vector<std::size_t> RunWalk::partnersToTest(std::size_t position, const TurnPlan* plan) {
    Side& partners = right();
    const std::size_t from = firstPartner(position);
    std::vector<std::size_t> tested;
    if (!m_left.catalog->samples[position]) {
        for (std::size_t k = from; k < partners.last; ++k)
            tested.push_back(k);
        return tested;
    }
    if (m_groups) {
        const std::span<const std::size_t> grouped = groupedPartners(position);
        tested.assign(grouped.begin(), grouped.end());
    } else if (plan && plan->lookedUp) {
        tested = plan->passing;
    } else {
        TurnPlan now { position, false, {}, {} };
        lookUp(now);
        tested = std::move(now.passing);
    }
    const std::size_t proposed = tested.size();
    for (auto k = std::lower_bound(m_unindexed.begin(), m_unindexed.end(), from);
         k != m_unindexed.end(); ++k)
        tested.push_back(*k);
    const FileIdentity identity = m_left.catalog->identityAt(position);
    for (auto k = std::lower_bound(partners.pendingPositions.begin(),
                                   partners.pendingPositions.end(), from);
         k != partners.pendingPositions.end(); ++k) {
        if (partners.pending[*k - partners.first] && partners.catalog->identityAt(*k) != identity)
            tested.push_back(*k);
    }
    if (tested.size() > proposed) {
        std::sort(tested.begin(), tested.end());
        tested.erase(std::unique(tested.begin(), tested.end()), tested.end());
    }
    return tested;
}

// Hands the full tests of the coming pairs that passed the sample test to the workers, in the
// walk's order, leaving out pairs the walk has passed and pairs with a recycled file.
void RunWalk::speculate() {
    const SearchContext& search = context();
    std::erase_if(m_abandoned, [](const std::future<FullTestResult>& result) {
        return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    while (m_speculations.size() < m_speculationWindow) {
        if (m_speculatedPlan >= m_plans.size()) {
            if (m_plans.empty() || m_plannedPartners > PLANNED_PARTNERS)
                return;
            const std::size_t next = m_plans.back().position + 1;
            const std::size_t planned = m_plans.size();
            planFrom(next);
            if (m_plans.size() == planned)
                return;
            continue;
        }
        const TurnPlan& plan = m_plans[m_speculatedPlan];
        if (m_speculatedPartner >= plan.passing.size()) {
            ++m_speculatedPlan;
            m_speculatedPartner = 0;
            continue;
        }
        const std::size_t k = plan.passing[m_speculatedPartner++];
        const bool passed =
            plan.position < m_turnPosition ||
            (plan.position == m_turnPosition && m_testedPartner && k <= *m_testedPartner);
        if (passed)
            continue;
        CatalogFile fileI = m_left.catalog->fileAt(plan.position);
        CatalogFile fileK = right().catalog->fileAt(k);
        if (search.removedFiles.contains(fileI.identity) ||
            search.removedFiles.contains(fileK.identity))
            continue;
        const auto& samplesI = m_left.catalog->samples[plan.position];
        const auto& samplesK = right().catalog->samples[k];
        if (!samplesI || !samplesK)
            continue;
        Speculation speculation { plan.position,
                                  k,
                                  std::move(fileI),
                                  std::move(fileK),
                                  SampledStamps { samplesI->source, samplesK->source },
                                  std::make_shared<SpeculatedTest>(),
                                  {},
                                  std::nullopt };
        WorkerPool& workers = search.workers();
        speculation.result =
            workers.submit([this, &workers, test = speculation.test, fileI = speculation.fileI,
                            fileK = speculation.fileK, sampled = speculation.sampled] {
                return test->take() ? fullTest(fileI, fileK, sampled, workers) : FullTestResult {};
            });
        m_speculations.push_back(std::move(speculation));
    }
}

// The coming pair's result if a worker has it; results of pairs the walk passed by are dropped.
std::optional<RunWalk::FullTestResult> RunWalk::speculatedResult(std::size_t k) {
    while (!m_speculations.empty()) {
        Speculation& front = m_speculations.front();
        const bool before = front.position < m_turnPosition ||
                            (front.position == m_turnPosition && front.partner < k);
        if (!before && (front.position != m_turnPosition || front.partner != k))
            return std::nullopt;
        if (before) {
            front.test->wanted = false;
            m_abandoned.push_back(std::move(front.result));
            m_speculations.pop_front();
            continue;
        }
        FullTestResult result = resultOf(front);
        m_speculations.pop_front();
        return result;
    }
    return std::nullopt;
}

// While a worker runs the test the walk waits for, the walk runs coming tests that no worker has
// taken yet, the latest first, which the workers would reach last.
RunWalk::FullTestResult RunWalk::resultOf(Speculation& speculation) {
    const auto ready = [&] {
        return speculation.takenByWalk ||
               speculation.result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    };
    while (!ready() && !runUntaken(speculation)) {
        const auto untaken =
            std::find_if(m_speculations.rbegin(), m_speculations.rend(),
                         [](const Speculation& coming) { return !coming.test->taken; });
        if (untaken == m_speculations.rend()) {
            speculation.result.wait();
            break;
        }
        runUntaken(*untaken);
    }
    return speculation.takenByWalk ? std::move(*speculation.takenByWalk) : speculation.result.get();
}

// Runs the test on the walk's thread unless a worker has taken it.
bool RunWalk::runUntaken(Speculation& speculation) {
    if (!speculation.test->take())
        return false;
    speculation.takenByWalk =
        fullTest(speculation.fileI, speculation.fileK, speculation.sampled, context().workers());
    return true;
}

// As loadBitmapFile gives both pictures, apart from the recycled check, and the full test.
RunWalk::FullTestResult RunWalk::fullTest(const CatalogFile& fileI, const CatalogFile& fileK,
                                          const SampledStamps& sampled, WorkerPool& workers) const {
    auto readI = readWholeFile(fileI, m_key, context());
    auto readK = readWholeFile(fileK, m_key, context());
    if (auto copies = undecodedCopies(readI, readK, sampled))
        return std::move(*copies);
    if (fullTests() == FullTests::DecodedRows && readI && readK)
        return comparedWhileDecoding(*readI, *readK);
    // Whole pictures count in the gate that the groups and the tests that compare as they decode
    // hold their decodes in, wherever those may run.
    const MemoryGate::Pass held =
        context().decoder->decodesByContent()
            ? context().decodeMemory().enter(2 * PICTURE_BYTES_PER_PIXEL * pixelsOf(m_key))
            : MemoryGate::Pass {};
    PictureLoader::Claim claimI = m_pictures->claim(fileI, std::move(readI));
    PictureLoader::Claim claimK = m_pictures->claim(fileK, std::move(readK));
    // forEach never waits for a helper that has not started, so a worker may use it too.
    workers.forEach(
        2, [&](std::size_t which) { m_pictures->decodeClaimed(which == 0 ? claimI : claimK); });
    FullTestResult result;
    result.pictureI = m_pictures->picture(claimI);
    result.pictureK = m_pictures->picture(claimK);
    result.means =
        comparePictures(result.pictureI, result.pictureK, m_key, m_pass.threshold, &workers);
    return result;
}

RunWalk::FullTestResult RunWalk::comparedWhileDecoding(const FileBytes& readI,
                                                       const FileBytes& readK) const {
    const SearchContext& search = context();
    FullTestResult result;
    result.pictureI = FullTestPicture { nullptr, readI.stamp, readI.bytes };
    result.pictureK = FullTestPicture { nullptr, readK.stamp, readK.bytes };
    result.means = compareDecodedRows(*readI.bytes, *readK.bytes, m_key, m_pass.threshold,
                                      *search.decoder, search.decodeMemory(), &search.workers());
    return result;
}

std::optional<RunWalk::FullTestResult>
RunWalk::undecodedCopies(const std::optional<FileBytes>& readI,
                         const std::optional<FileBytes>& readK,
                         const SampledStamps& sampled) const {
    if (!readI || !readK ||
        !passesUndecoded(*readI, *readK, sampled.i, sampled.k, m_pass.threshold, context()))
        return std::nullopt;
    FullTestResult result;
    result.pictureI = FullTestPicture { nullptr, readI->stamp, readI->bytes };
    result.pictureK = FullTestPicture { nullptr, readK->stamp, readK->bytes };
    result.means = PixelMeans {};
    return result;
}

void RunWalk::forgetClaimed(Side& side, std::size_t before) {
    std::erase_if(side.pendingPositions, [&](std::size_t position) {
        return position < before || !side.pending[position - side.first];
    });
}

const CatalogFile& RunWalk::turnFile() {
    if (!m_turnFile)
        m_turnFile = m_left.catalog->fileAt(m_turnPosition);
    return *m_turnFile;
}

const SampleBuffer* RunWalk::sampleAt(Side& side, std::size_t position) {
    auto& slot = side.catalog->samples[position];
    const SearchContext& search = context();
    if (side.pending[position - side.first]) {
        // The plain walk builds the sample here, and a file recycled by now gives none.
        side.pending[position - side.first] = 0;
        if (search.removedFiles.contains(side.catalog->identityAt(position)))
            slot.reset();
    }
    // A file that failed when the run was made fails for every partner, as the plain walk finds
    // by decoding it again each time.
    if (!slot && side.failed[position - side.first])
        return nullptr;
    if (!slot)
        slot = buildSampleBufferFromRows(side.catalog->fileAt(position), m_key, m_grid, search);
    return slot.get();
}

// The steps of compareImages, with the file paths made only for pairs that pass the sample test
// and the full test taken from a worker when one has run it.
void RunWalk::testPair(std::size_t k) {
    m_testedPartner = k;
    Side& partners = right();
    if (m_left.catalog->identityAt(m_turnPosition) == partners.catalog->identityAt(k))
        return;
    const SampleBuffer* samplesI = sampleAt(m_left, m_turnPosition);
    const SampleBuffer* samplesK = sampleAt(partners, k);
    if (!samplesI || !samplesK)
        return;
    // A grouped pair passed with these very samples when its turn was looked up: a sample is
    // only ever dropped, never replaced.
    const std::optional<std::size_t> grouped = groupedPair(k);
    if (!grouped && !passesSampleTest(*samplesI, *samplesK, m_grid.sampleCount, m_pass.threshold))
        return;
    ++m_progress.hitCount;
    const CatalogFile& fileI = turnFile();
    const CatalogFile fileK = partners.catalog->fileAt(k);
    const SearchContext& search = context();
    if (search.removedFiles.contains(fileI.identity) ||
        search.removedFiles.contains(fileK.identity))
        return;
    auto speculated = grouped    ? groupResult(*grouped)
                      : m_groups ? std::nullopt
                                 : speculatedResult(k);
    const SampledStamps sampled { samplesI->source, samplesK->source };
    FullTestResult result =
        speculated ? std::move(*speculated) : fullTest(fileI, fileK, sampled, search.workers());
    // The groups hold no pictures: a grouped pair that matches is tested again whole to show them.
    if (grouped && result.means && search.tuning.pictures == PairPictures::Shown)
        result = fullTest(fileI, fileK, sampled, search.workers());
    if (!m_groups)
        speculate();
    if (!result.means)
        return;
    const PairMatch match = recordMatch(result.pictureI, fileI, result.pictureK, fileK,
                                        *result.means, m_progress, search);
    settlePair(m_progress, m_pass, *m_left.catalog, m_turnPosition, fileI, *partners.catalog, k,
               fileK, match);
}

} // namespace varnock
