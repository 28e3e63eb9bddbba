// The comparison walk of one folder's catalogue with every sample already built, timed apart
// from the scan and the sample builds: how the walk grows with a run of equal sizes.
//
//   bench_walk FOLDER [--threads N] [--plain] [--tolerance 32|64|96] [--index [--repeat N]]
//
// Prints one line of seconds and counters. Nothing is deleted: the window answers every
// deletion as done without touching the file. --index times the sample index of the longest run
// instead of the walk: its building, one query for each file on one thread, and every later pair
// proposed at once on the walk's threads; --repeat builds it and proposes the pairs N times and
// gives the least of each time.

#include "platform/dry_run_file_system.h"
#include "search/fast/prebuild_samples.h"
#include "search/fast/run_walk.h"
#include "search/fast/sample_index.h"
#include "search/image_catalog.h"
#include "search/policies.h"
#include "search/sample_grid.h"
#include "search/search_passes.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/resource.h>

namespace varnock {

namespace {

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

long peakKilobytes() {
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int timeIndex(const ImageCatalog& catalog, std::size_t first, std::size_t count, int threshold,
              int repeats) {
    std::vector<const SampleBuffer*> samples;
    for (std::size_t position = first; position < first + count; ++position)
        samples.push_back(catalog.samples[position].get());
    const SampleGrid grid = computeSampleGrid(catalog.sortedKeys[first]);
    auto start = std::chrono::steady_clock::now();
    SampleIndex index(samples, grid, threshold);
    double buildSeconds = secondsSince(start);
    start = std::chrono::steady_clock::now();
    std::size_t candidates = 0;
    std::vector<std::size_t> proposed;
    for (std::size_t k = 0; k < samples.size(); ++k) {
        proposed.clear();
        if (samples[k])
            index.candidates(*samples[k], k + 1, proposed);
        candidates += proposed.size();
    }
    const double querySeconds = secondsSince(start);
    start = std::chrono::steady_clock::now();
    const bool joined =
        index.proposeLaterPairs(catalog.context->workers(), std::size_t { 1 } << 22);
    double joinSeconds = secondsSince(start);
    for (int repeat = 1; repeat < repeats; ++repeat) {
        start = std::chrono::steady_clock::now();
        SampleIndex again(samples, grid, threshold);
        buildSeconds = std::min(buildSeconds, secondsSince(start));
        start = std::chrono::steady_clock::now();
        again.proposeLaterPairs(catalog.context->workers(), std::size_t { 1 } << 22);
        joinSeconds = std::min(joinSeconds, secondsSince(start));
    }
    std::size_t joinedCandidates = 0;
    for (std::size_t k = 0; k < samples.size(); ++k) {
        proposed.clear();
        index.laterCandidates(k, proposed);
        joinedCandidates += proposed.size();
    }
    std::printf("run=%zu index_build_s=%.3f queries_s=%.3f candidates=%zu all_at_once_s=%.3f "
                "all_at_once_candidates=%zu%s\n",
                count, buildSeconds, querySeconds, candidates, joinSeconds, joinedCandidates,
                joined ? "" : " (too many)");
    return 0;
}

int run(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: bench_walk FOLDER [--threads N] [--plain] [--tolerance 32|64|96] "
                   "[--index [--repeat N]]\n",
                   stderr);
        return 2;
    }
    SearchTuning tuning;
    int threshold = squaredDistanceLimit(Tolerance::Within32);
    bool indexOnly = false;
    int repeats = 1;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--index") == 0)
            indexOnly = true;
        else if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc)
            repeats = std::max(1, std::stoi(argv[++i]));
        else if (std::strcmp(argv[i], "--plain") == 0)
            tuning.method = WalkMethod::Plain;
        else if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc)
            tuning.threads = std::stoi(argv[++i]);
        else if (std::strcmp(argv[i], "--tolerance") == 0 && i + 1 < argc) {
            const int tolerance = std::stoi(argv[++i]);
            threshold = 3 * tolerance * tolerance;
        }
    }
    // Nothing is shown and nothing is moved: the trash only records. The walk keeps looking at
    // the disk itself, where every file stays, as it always did here.
    JobEvents silent;
    DryRunFileSystem view;
    RecordingTrash trash { view };
    JpegDecoder decoder;
    SearchContext context(&silent, nullptr, &trash, &decoder, {}, tuning);
    SearchProgress progress;
    progress.passNumber = 1;
    ImageCatalog catalog;
    catalog.context = &context;

    auto start = std::chrono::steady_clock::now();
    scanFolderTree(argv[1], catalog, progress);
    completeCatalog(catalog);
    const double scanSeconds = secondsSince(start);

    // The samples of every run, built on every core as the fast walk builds them, also for a
    // plain walk or one on fewer threads, which then find them all built.
    SearchContext builder(&silent, nullptr, &trash, &decoder, {}, { WalkMethod::Fast, 0 });
    catalog.context = &builder;
    start = std::chrono::steady_clock::now();
    std::size_t longestRun = 0;
    std::size_t longestFirst = 0;
    for (std::size_t first = 0; first < catalog.size();) {
        const std::size_t last = runEnd(catalog, first);
        if (last - first > 1) {
            const SizeKey key = catalog.sortedKeys[first];
            prebuildSamples(catalog, first, last, key, computeSampleGrid(key));
        }
        if (last - first > longestRun) {
            longestRun = last - first;
            longestFirst = first;
        }
        first = last;
    }
    const double sampleSeconds = secondsSince(start);
    catalog.context = &context;
    const long sampledKilobytes = peakKilobytes();

    if (indexOnly)
        return timeIndex(catalog, longestFirst, longestRun, threshold, repeats);
    start = std::chrono::steady_clock::now();
    walkWithinList(catalog, { ResultLine::PassA, InsidePolicy::DeleteOlder, {}, threshold },
                   progress);
    const double walkSeconds = secondsSince(start);

    std::printf("files=%zu longest_run=%zu scan_s=%.3f samples_s=%.3f walk_s=%.3f hits=%d "
                "deleted=%d peak_after_samples_kb=%ld peak_kb=%ld\n",
                catalog.size(), longestRun, scanSeconds, sampleSeconds, walkSeconds,
                progress.hitCount.load(), progress.deletedCount.load(), sampledKilobytes,
                peakKilobytes());
    releaseCatalog(catalog);
    return 0;
}

} // namespace

} // namespace varnock

int main(int argc, char** argv) {
    return varnock::run(argc, argv);
}
