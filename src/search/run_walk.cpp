/*
 * Tests the pairs of one run of equal keys, within one list or between two, and hands the loser of
 * each similar pair to recycleFile. The constructor finds where the run ends and, for the fast
 * walk, builds samples ahead, indexes the partners and makes the picture loader. A turn takes one
 * left position through its partners: samples first, then full pictures, then the policy. Samples
 * sit in the catalogues' slots, with pending flags marking those built ahead and not yet claimed.
 * Turns have to come in ascending order, because each drops the pending positions up to its own.
 */
#include "search/run_walk.h"

#include "search/compare_images.h"
#include "search/policies.h"
#include "search/prebuild_samples.h"
#include "search/recycle_file.h"

#include <algorithm>

namespace varnock {

namespace {

// Below this many partners every pair is tested: the index would not pay for itself.
constexpr std::size_t INDEXED_RUN_LENGTH = 32;
// Pictures of recent full tests kept for the next pair with the same bytes (a position's
// picture meets each of its partners in turn).
constexpr std::size_t KEPT_PICTURES = 4;

// One past the last position with first's key; first must be a valid position. Equal keys are
// adjacent in sortedKeys, so the scan stops at the first different one: keys 5, 5, 5, 9 from
// position 0 give 3.
std::size_t runEnd(const ImageCatalog& catalog, std::size_t first) {
    std::size_t last = first + 1;
    while (last < catalog.size() && catalog.sortedKeys[last] == catalog.sortedKeys[first])
        ++last;
    return last;
}

CatalogFile catalogFileAt(const ImageCatalog& catalog, std::size_t position) {
    return CatalogFile { catalog.pathAt(position), catalog.identityAt(position) };
}

// One file of a similar pair. It points at a CatalogFile owned by the caller, so it must not
// outlive the call to settle.
struct Candidate {
    const CatalogFile* file;
    std::size_t fileIndex;
    FileStamp decoded; // as compared
};

// Of a similar pair, the one file the policy deletes: by last-write time, ties by catalogue index.
const Candidate* chooseWithinList(const Candidate& first, const Candidate& second, int policy) {
    // The times are read from disk now, not taken from the comparison. If either file cannot be
    // looked up, there is no loser and both stay.
    const auto firstNow = statPath(first.file->path);
    const auto secondNow = statPath(second.file->path);
    if (!firstNow || !secondNow)
        return nullptr;
    const FileTime firstTime = firstNow->lastWriteTime;
    const FileTime secondTime = secondNow->lastWriteTime;
    // With equal times the lower catalogue index counts as earlier: indexes 7 and 3 make the
    // second file the earlier one, so POLICY_DELETE_NEWER picks the first.
    const bool firstIsEarlier =
        firstTime != secondTime ? firstTime < secondTime : first.fileIndex < second.fileIndex;
    const Candidate& earlier = firstIsEarlier ? first : second;
    const Candidate& later = firstIsEarlier ? second : first;
    return policy == POLICY_DELETE_NEWER ? &later : &earlier;
}

void recycleLoser(SearchProgress& progress, ImageCatalog& catalog, const Candidate& loser,
                  const Candidate& keeper, SizeKey key, const PairMatch& match) {
    RecycleRequest request;
    request.what = RecycleWhat::File;
    request.path = loser.file->path;
    request.keptPath = keeper.file->path;
    request.passNumber = progress.passNumber;
    request.key = key;
    request.meanDelta = match.meanDelta;
    request.meanDistance = match.meanDistance;
    // Both stamps go along because recycleFile refuses the move when either file is no longer the
    // one that was compared.
    recycleFile(progress, catalog, request, loser.decoded, keeper.decoded);
}

} // namespace

RunWalk::RunWalk(ImageCatalog& catalog, SearchProgress& progress, std::size_t first)
    : RunWalk(catalog, progress, nullptr, first, first) {}

RunWalk::RunWalk(ImageCatalog& catalogA, SearchProgress& progress, ImageCatalog& catalogB,
                 std::size_t firstA, std::size_t firstB)
    : RunWalk(catalogA, progress, &catalogB, firstA, firstB) {}

// Without a right catalogue m_right stays empty and right() gives m_left, so the run is its own
// partner. m_grid is computed from m_key, which therefore has to stay declared before it.
RunWalk::RunWalk(ImageCatalog& left, SearchProgress& progress, ImageCatalog* right,
                 std::size_t leftFirst, std::size_t rightFirst)
    : m_progress(progress), m_key(left.sortedKeys[leftFirst]), m_grid(computeSampleGrid(m_key)) {
    m_left.catalog = &left;
    m_left.first = leftFirst;
    m_left.last = runEnd(left, leftFirst);
    if (right) {
        m_right = Side {};
        m_right->catalog = right;
        m_right->first = rightFirst;
        m_right->last = runEnd(*right, rightFirst);
    }
    if (!fast())
        return;
    // Samples are built before the index is made, since makeIndex reads them from the catalogue
    // slots and lists empty slots as unindexed.
    buildAhead(m_left);
    if (m_right)
        buildAhead(*m_right);
    makeIndex();
    m_pictures = std::make_unique<PictureLoader>(context(), KEPT_PICTURES);
}

RunWalk::~RunWalk() {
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

// Flags go by offset, positions by catalogue place: in a run from 10 to 14 with samples built for
// 11 and 13, pending is 0, 1, 0, 1 and pendingPositions is 11, 13.
void RunWalk::buildAhead(Side& side) {
    side.pending.assign(side.last - side.first, 0);
    side.pendingPositions = prebuildSamples(*side.catalog, side.first, side.last, m_key, m_grid);
    for (const std::size_t position : side.pendingPositions)
        side.pending[position - side.first] = 1;
}

void RunWalk::makeIndex() {
    const Side& partners = right();
    if (partners.last - partners.first < INDEXED_RUN_LENGTH)
        return;
    std::vector<const SampleBuffer*> samples;
    for (std::size_t position = partners.first; position < partners.last; ++position) {
        // A missing sample is still pushed as null, so that an entry's place in the vector stays
        // its position minus partners.first. m_unindexed fills in ascending order, which the
        // binary search in partnersToTest needs.
        samples.push_back(partners.catalog->samples[position].get());
        if (!samples.back())
            m_unindexed.push_back(position);
    }
    m_index = std::make_unique<SampleIndex>(samples, m_grid, m_left.catalog->threshold);
}

void RunWalk::turn(std::size_t position) {
    m_turnPosition = position;
    // The path of the previous turn's file must not carry over; turnFile makes the new one on
    // first need.
    m_turnFile.reset();
    if (!fast()) {
        const Side& partners = right();
        // Within a list the partners start after the position itself, so each pair is met once.
        for (std::size_t k = m_right ? partners.first : position + 1; k < partners.last; ++k)
            testPlainPair(k);
        return;
    }
    // The whole list is settled before the first test, as the tests themselves clear pending flags
    // and fill sample slots.
    for (const std::size_t k : partnersToTest(position))
        testFastPair(k);
    // On the left, positions up to this one are finished with. On the right only claimed ones go,
    // because the next turn of A's run meets all of B's run again.
    forgetClaimed(m_left, position + 1);
    if (m_right)
        forgetClaimed(*m_right, m_right->first);
}

// The partners whose pair can change anything: those that can pass the sample test, those the
// index knows nothing of (their build is tried again), and those whose sample built ahead is
// claimed at this pair.
std::vector<std::size_t> RunWalk::partnersToTest(std::size_t position) {
    Side& partners = right();
    const std::size_t from = m_right ? partners.first : position + 1;
    std::vector<std::size_t> tested;
    const SampleBuffer* samples = m_left.catalog->samples[position].get();
    // With no index, or no sample to ask it with, every partner is tested; sampleAt then tries to
    // build the missing sample.
    if (!m_index || !samples) {
        for (std::size_t k = from; k < partners.last; ++k)
            tested.push_back(k);
        return tested;
    }
    // The index counts from the start of the partners' run, so with partners.first at 40 its
    // offset 3 becomes position 43.
    m_index->candidates(*samples, from - partners.first, tested);
    for (std::size_t& k : tested)
        k += partners.first;
    const std::size_t proposed = tested.size();
    for (auto k = std::lower_bound(m_unindexed.begin(), m_unindexed.end(), from);
         k != m_unindexed.end(); ++k)
        tested.push_back(*k);
    const FileIdentity identity = m_left.catalog->identityAt(position);
    for (auto k = std::lower_bound(partners.pendingPositions.begin(),
                                   partners.pendingPositions.end(), from);
         k != partners.pendingPositions.end(); ++k) {
        // A pending partner is tested even if its samples are far off, because this is the pair
        // where the plain walk would build them. Leaving it for later could let a recycling come
        // in between and change the outcome. Two paths to one file are left out, since
        // testFastPair returns before claiming anything there.
        if (partners.pending[*k - partners.first] && partners.catalog->identityAt(*k) != identity)
            tested.push_back(*k);
    }
    if (tested.size() > proposed) {
        // A partner may be both proposed and pending: 41, 44 with 44, 46 added becomes 41, 44, 46.
        // Without the sort the pairs would be settled in another order, and without the unique
        // step a pair would be tested twice.
        std::sort(tested.begin(), tested.end());
        tested.erase(std::unique(tested.begin(), tested.end()), tested.end());
    }
    return tested;
}

// Positions before `before` have had their turns, and their samples are gone.
void RunWalk::forgetClaimed(Side& side, std::size_t before) {
    // Erasing keeps the remaining positions in ascending order, as the binary search in
    // partnersToTest requires.
    std::erase_if(side.pendingPositions, [&](std::size_t position) {
        return position < before || !side.pending[position - side.first];
    });
}

// Makes the turn's path and identity once and keeps them; the reference holds until the next turn
// resets it.
const CatalogFile& RunWalk::turnFile() {
    if (!m_turnFile)
        m_turnFile = catalogFileAt(*m_left.catalog, m_turnPosition);
    return *m_turnFile;
}

// Gives the position's sample, claiming one built ahead or building it now. file may be null when
// the caller has not made the path yet. In the plain walk pending is empty, so only the build step
// applies.
const SampleBuffer* RunWalk::sampleAt(Side& side, std::size_t position, const CatalogFile* file) {
    auto& slot = side.catalog->samples[position];
    const SearchContext& search = context();
    if (!side.pending.empty() && side.pending[position - side.first]) {
        // The plain walk builds the sample here, and a file recycled by now gives none.
        side.pending[position - side.first] = 0;
        if (search.removedFiles.contains(side.catalog->identityAt(position)))
            slot.reset();
    }
    // A failed build leaves the slot empty, so the next pair tries again. A sample claimed before
    // its file was recycled stays in its slot and is still used.
    if (!slot) {
        if (file)
            slot = buildSampleBuffer(*file, m_key, m_grid, search);
        else
            slot = buildSampleBuffer(catalogFileAt(*side.catalog, position), m_key, m_grid, search);
    }
    return slot.get();
}

void RunWalk::testPlainPair(std::size_t k) {
    Side& partners = right();
    const CatalogFile& fileI = turnFile();
    const CatalogFile fileK = catalogFileAt(*partners.catalog, k);
    // Two paths to one file on disk (a folder ticked twice, a link, a hard link) are no pair.
    if (fileI.identity == fileK.identity)
        return;
    // Both samples are asked for before either is checked, so a missing first one does not keep
    // the second from being built. testFastPair does the same, which keeps the two walks' slots
    // alike.
    const SampleBuffer* samplesI = sampleAt(m_left, m_turnPosition, &fileI);
    const SampleBuffer* samplesK = sampleAt(partners, k, &fileK);
    if (!samplesI || !samplesK)
        return;
    const auto match = compareImages(*samplesI, fileI, *samplesK, fileK, m_key, m_grid.sampleCount,
                                     m_left.catalog->threshold, m_progress, context());
    if (match)
        settle(fileI, k, fileK, *match);
}

// The steps of compareImages, with the file paths made only for pairs that pass the sample test
// and the two pictures decoded side by side.
void RunWalk::testFastPair(std::size_t k) {
    Side& partners = right();
    if (m_left.catalog->identityAt(m_turnPosition) == partners.catalog->identityAt(k))
        return;
    const SampleBuffer* samplesI = sampleAt(m_left, m_turnPosition, nullptr);
    const SampleBuffer* samplesK = sampleAt(partners, k, nullptr);
    if (!samplesI || !samplesK)
        return;
    if (!passesSampleTest(*samplesI, *samplesK, m_grid.sampleCount, m_left.catalog->threshold))
        return;
    // The hit is counted before the check for recycled files, so a pair with a recycled file still
    // adds to hitCount.
    ++m_progress.hitCount;
    const CatalogFile& fileI = turnFile();
    const CatalogFile fileK = catalogFileAt(*partners.catalog, k);
    const SearchContext& search = context();
    // A sample can outlast its file, so passing the sample test does not show the file is still
    // there. The picture loader leaves this check to its caller.
    if (search.removedFiles.contains(fileI.identity) ||
        search.removedFiles.contains(fileK.identity))
        return;
    // A worker loads the partner's picture while this thread loads the turn's own. The task holds
    // its own copy of fileK.
    auto pictureK = search.workers().submit([this, fileK] { return m_pictures->load(fileK); });
    const FullTestPicture pictureI = m_pictures->load(fileI);
    const auto match =
        finishFullTest(pictureI, fileI, pictureK.get(), fileK, m_key, m_left.catalog->threshold,
                       m_progress, search, &search.workers());
    if (match)
        settle(fileI, k, fileK, *match);
}

// Applies the left catalogue's policy to a similar pair. Between the lists, first is A's file and
// second is B's; any policy other than the two deletions leaves both in place.
void RunWalk::settle(const CatalogFile& fileI, std::size_t k, const CatalogFile& fileK,
                     const PairMatch& match) {
    ImageCatalog& catalog = *m_left.catalog;
    const Side& partners = right();
    // order turns a sorted position back into the catalogue index that breaks ties in
    // chooseWithinList.
    const Candidate first { &fileI, static_cast<std::size_t>(catalog.order[m_turnPosition]),
                            match.stampA };
    const Candidate second { &fileK, static_cast<std::size_t>(partners.catalog->order[k]),
                             match.stampB };
    if (!m_right) {
        const Candidate* loser = chooseWithinList(first, second, catalog.policy);
        if (loser)
            recycleLoser(m_progress, catalog, *loser, loser == &first ? second : first, m_key,
                         match);
        return;
    }
    if (catalog.policy == POLICY_DELETE_A)
        recycleLoser(m_progress, catalog, first, second, m_key, match);
    else if (catalog.policy == POLICY_DELETE_B)
        recycleLoser(m_progress, catalog, second, first, m_key, match);
}

} // namespace varnock
