/*
 * Builds an index over random picture samples and compares what it proposes with the slow answer,
 * which runs passesSampleTest on each file in range. A proposal is allowed to be wrong, but a file
 * that passes must not be left out. makeSamples supplies reproducible data for the tests, and the
 * index receives pointers into that data, with null standing for a file that has no samples. The
 * second test requires proposeLaterPairs, which has to run before laterCandidates, to agree with
 * separate candidates calls. The last one sets a limit too low for the pairs and expects none to
 * be kept.
 */
#include "search/compare_images.h"
#include "search/fast/sample_index.h"
#include "search/fast/worker_pool.h"
#include "search/policies.h"

#include <gtest/gtest.h>
#include <random>

namespace varnock {
namespace {

// One picture size and tolerance to test with. The threshold is a squared distance, as
// squaredDistanceLimit returns it.
struct IndexCase {
    const char* name;
    int width;
    int height;
    int threshold;
    int spread; // how far from its picture's colours a file's samples stray
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const IndexCase& indexCase, std::ostream* out) {
    *out << indexCase.name;
}

// Pictures fall into a few families of similar colours, so that many pairs are near misses.
std::vector<SampleBuffer> makeSamples(const IndexCase& indexCase, int count, unsigned seed) {
    // The grid depends on the picture size alone, so one grid fits all buffers made here, at three
    // bytes per sample.
    const SampleGrid grid = computeSampleGrid(makeSizeKey(
        static_cast<std::uint16_t>(indexCase.width), static_cast<std::uint16_t>(indexCase.height)));
    // The standard fixes the output of mt19937 for a given seed, and no library distribution is
    // used, so a failing pair can be reproduced.
    std::mt19937 random(seed);
    std::vector<SampleBuffer> families(5);
    for (auto& family : families) {
        for (int byte = 0; byte < 3 * grid.sampleCount; ++byte)
            family.bytes.push_back(static_cast<unsigned char>(random()));
    }
    std::vector<SampleBuffer> samples;
    for (int file = 0; file < count; ++file) {
        SampleBuffer buffer = families[random() % families.size()];
        for (auto& byte : buffer.bytes) {
            // A spread of 40 gives random() % 81, which is 0 to 80, and so an offset from -40 to
            // 40. A spread of 0 gives an offset of 0 and exact copies of the family.
            const int offset =
                static_cast<int>(random() % (2 * indexCase.spread + 1)) - indexCase.spread;
            // The sum is an int and is clamped before the cast, as 250 + 40 would otherwise wrap
            // round to 34, a very different colour.
            byte = static_cast<unsigned char>(std::clamp(byte + offset, 0, 255));
        }
        samples.push_back(std::move(buffer));
    }
    return samples;
}

class SampleIndexTest : public ::testing::TestWithParam<IndexCase> {};

TEST_P(SampleIndexTest, ProposesEveryFileThatCanPassInOrder) {
    const IndexCase& indexCase = GetParam();
    const SizeKey key = makeSizeKey(static_cast<std::uint16_t>(indexCase.width),
                                    static_cast<std::uint16_t>(indexCase.height));
    const SampleGrid grid = computeSampleGrid(key);
    const auto samples = makeSamples(indexCase, 300, 7);
    std::vector<const SampleBuffer*> indexed;
    // Files 3, 20, 37 and so on get a null entry but keep their position, so that candidates are
    // still file numbers.
    for (std::size_t file = 0; file < samples.size(); ++file)
        indexed.push_back(file % 17 == 3 ? nullptr : &samples[file]);
    const SampleIndex index(indexed, grid, indexCase.threshold);
    std::size_t passing = 0;
    std::size_t proposed = 0;
    // A query need not be in the index itself: file 105 has a null entry but is still looked up by
    // its samples.
    for (std::size_t query = 0; query < samples.size(); query += 7) {
        // Starting at 0 searches the whole run, and starting at query + 1 searches just the later
        // files.
        for (const std::size_t from : { std::size_t { 0 }, query + 1 }) {
            std::vector<std::size_t> candidates;
            index.candidates(samples[query], from, candidates);
            // The order also matters to this test, because the binary search below needs a sorted
            // list.
            EXPECT_TRUE(std::is_sorted(candidates.begin(), candidates.end()));
            proposed += candidates.size();
            for (std::size_t file = from; file < samples.size(); ++file) {
                const bool passes =
                    indexed[file] && passesSampleTest(samples[query], samples[file],
                                                      grid.sampleCount, indexCase.threshold);
                const bool isProposed =
                    std::binary_search(candidates.begin(), candidates.end(), file);
                if (passes)
                    ++passing;
                // The implication goes one way: proposing a file that then fails the sample test
                // costs time but loses no match.
                EXPECT_TRUE(!passes || isProposed) << "query " << query << ", file " << file;
                EXPECT_TRUE(indexed[file] || !isProposed) << "file " << file << " has no samples";
                EXPECT_GE(file, from);
            }
        }
    }
    // Without a passing pair the check for missed files would hold for an index that proposes
    // nothing.
    EXPECT_GT(passing, 0u);
    // Near misses are left out too, or the index would save nothing.
    EXPECT_LT(proposed, 300u * 300u / 7);
}

// Proposing every pair at once gives each file the files after it that it proposes alone, on any
// number of threads, and nothing for a file without samples.
TEST_P(SampleIndexTest, ProposesTheLaterPairsAtOnceAsOneByOne) {
    const IndexCase& indexCase = GetParam();
    const SizeKey key = makeSizeKey(static_cast<std::uint16_t>(indexCase.width),
                                    static_cast<std::uint16_t>(indexCase.height));
    const auto samples = makeSamples(indexCase, 300, 11);
    std::vector<const SampleBuffer*> indexed;
    for (std::size_t file = 0; file < samples.size(); ++file)
        indexed.push_back(file % 13 == 5 ? nullptr : &samples[file]);
    for (const int threads : { 0, 3 }) {
        // Built anew for each thread count, so that pairs kept from the first round cannot answer
        // for the second.
        SampleIndex index(indexed, computeSampleGrid(key), indexCase.threshold);
        WorkerPool workers(threads);
        // The limit of 90000 lies above the 44850 pairs that 300 files can form, so it cannot be
        // what makes the call fail.
        ASSERT_TRUE(index.proposeLaterPairs(workers, samples.size() * samples.size()));
        for (std::size_t file = 0; file < samples.size(); ++file) {
            std::vector<std::size_t> atOnce;
            const bool known = index.laterCandidates(file, atOnce);
            EXPECT_EQ(known, indexed[file] != nullptr) << "file " << file;
            // For a file without samples this stays empty, so the comparison below also checks
            // that laterCandidates added nothing.
            std::vector<std::size_t> alone;
            if (known)
                index.candidates(samples[file], file + 1, alone);
            EXPECT_EQ(atOnce, alone) << "file " << file << ", " << threads << " threads";
        }
    }
}

// A run too alike for its pairs to fit keeps none, and its files are looked up one by one.
TEST(SampleIndexLimit, KeepsNoPairsBeyondTheLimit) {
    // With no spread, 200 files share 5 families. Even split evenly, 40 to a family, they form 5 *
    // 780 = 3900 identical pairs, well above the limit of 1000 used below.
    const IndexCase alike { "Identical", 64, 48, squaredDistanceLimit(Tolerance::Within32), 0 };
    const auto samples = makeSamples(alike, 200, 3);
    std::vector<const SampleBuffer*> indexed;
    for (const auto& buffer : samples)
        indexed.push_back(&buffer);
    SampleIndex index(indexed, computeSampleGrid(makeSizeKey(64, 48)),
                      squaredDistanceLimit(Tolerance::Within32));
    WorkerPool workers(2);
    EXPECT_FALSE(index.proposeLaterPairs(workers, 1000));
    std::vector<std::size_t> candidates;
    // False means that the pairs are not known, which differs from a known file with no later
    // candidates.
    EXPECT_FALSE(index.laterCandidates(0, candidates));
    EXPECT_TRUE(candidates.empty());
}

// The spreads are chosen per case so that some pairs pass and others do not. The names become part
// of the test names and must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Grids, SampleIndexTest,
    ::testing::Values(
        IndexCase { "Photo", 640, 480, squaredDistanceLimit(Tolerance::Within32), 40 },
        IndexCase { "Generous", 640, 480, squaredDistanceLimit(Tolerance::Within96), 90 },
        IndexCase { "Narrow", 3, 200, squaredDistanceLimit(Tolerance::Within64), 50 },
        IndexCase { "Tiny", 2, 2, squaredDistanceLimit(Tolerance::Within32), 30 },
        IndexCase { "Identical", 64, 48, squaredDistanceLimit(Tolerance::Within32), 0 }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace varnock
