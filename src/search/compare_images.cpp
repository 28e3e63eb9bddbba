#include "search/compare_images.h"

#include "search/fast/worker_pool.h"
#include "search/group_full_test.h"
#include "search/pixel_rows.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace varnock {

namespace {

// Rows of one share of the pixel comparison; large enough that handing it out costs little.
constexpr int ROWS_PER_SHARE = 64;

// Rows [first, last) of both pictures: their sums, or none at the first pixel not below the
// threshold.
std::optional<PixelSums> rowsMatch(const Bitmap& a, const Bitmap& b, int first, int last,
                                   int threshold, const std::atomic<bool>* failedElsewhere) {
    PixelSums sums;
    for (int y = first; y < last; ++y) {
        if (failedElsewhere && failedElsewhere->load(std::memory_order_relaxed))
            return std::nullopt;
        if (!addRow(a.pixel(0, y), b.pixel(0, y), a.width, threshold, sums))
            return std::nullopt;
    }
    return sums;
}

// Every pixel below the threshold, or none. Shares of rows summed in any order give the same
// sums, so the answer does not depend on how the rows were shared out.
std::optional<PixelMeans> pixelsMatch(const Bitmap& a, const Bitmap& b, int threshold,
                                      WorkerPool* workers) {
    const int shares = (a.height + ROWS_PER_SHARE - 1) / ROWS_PER_SHARE;
    if (!workers || workers->threadCount() == 0 || shares < 2) {
        const auto sums = rowsMatch(a, b, 0, a.height, threshold, nullptr);
        if (!sums)
            return std::nullopt;
        return meansOf(*sums, a.width, a.height);
    }
    std::vector<std::optional<PixelSums>> shareSums(static_cast<std::size_t>(shares));
    std::atomic<bool> failed { false };
    workers->forEach(shareSums.size(), [&](std::size_t share) {
        const int first = static_cast<int>(share) * ROWS_PER_SHARE;
        const int last = std::min(a.height, first + ROWS_PER_SHARE);
        shareSums[share] = rowsMatch(a, b, first, last, threshold, &failed);
        if (!shareSums[share])
            failed = true;
    });
    if (failed)
        return std::nullopt;
    PixelSums total;
    for (const auto& sums : shareSums) {
        total.distance += sums->distance;
        total.delta += sums->delta;
    }
    return meansOf(total, a.width, a.height);
}

void recordStatistics(SearchProgress& progress, const PixelMeans& means) {
    progress.lastMeanDelta = means.delta;
    if (std::abs(progress.maxMeanDelta.load()) < std::abs(means.delta))
        progress.maxMeanDelta = means.delta;
    progress.lastMeanDistance = means.distance;
    if (progress.maxMeanDistance < means.distance)
        progress.maxMeanDistance = means.distance;
}

bool sameBytes(const FullTestPicture& a, const FullTestPicture& b) {
    return a.bytes && b.bytes && (a.bytes == b.bytes || *a.bytes == *b.bytes);
}

FullTestPicture pictureOf(DecodedFile decoded) {
    return FullTestPicture { std::make_shared<const Bitmap>(std::move(decoded.bitmap)),
                             decoded.stamp, nullptr };
}

// The fast walk's helpers share out the rows of a shown pair's copies; the plain walk keeps
// every step on the job thread.
ForEachIndex sharedRows(const SearchContext& context) {
    if (context.tuning.method != WalkMethod::Fast)
        return {};
    return [&workers = context.workers()](std::size_t count,
                                          const std::function<void(std::size_t)>& body) {
        workers.forEach(count, body);
    };
}

} // namespace

bool passesSampleTest(const SampleBuffer& samplesA, const SampleBuffer& samplesB, int sampleCount,
                      int threshold) {
    for (int k = 0; k < sampleCount; ++k) {
        const auto offset = 3 * static_cast<std::size_t>(k);
        if (colourDistance(&samplesA.bytes[offset], &samplesB.bytes[offset]) >= threshold)
            return false;
    }
    return true;
}

std::optional<PairMatch> compareImages(const SampleBuffer& samplesA, const CatalogFile& fileA,
                                       const SampleBuffer& samplesB, const CatalogFile& fileB,
                                       SizeKey key, int sampleCount, int threshold,
                                       SearchProgress& progress, const SearchContext& context) {
    if (!passesSampleTest(samplesA, samplesB, sampleCount, threshold))
        return std::nullopt;
    ++progress.hitCount;
    auto decodedA = loadBitmapFile(fileA, context);
    if (!decodedA)
        return std::nullopt;
    auto decodedB = loadBitmapFile(fileB, context);
    if (!decodedB)
        return std::nullopt;
    const FullTestPicture pictureA = pictureOf(std::move(*decodedA));
    const FullTestPicture pictureB = pictureOf(std::move(*decodedB));
    const auto means = comparePictures(pictureA, pictureB, key, threshold, nullptr);
    if (!means)
        return std::nullopt;
    return recordMatch(pictureA, fileA, pictureB, fileB, *means, progress, context);
}

std::optional<PixelMeans> comparePictures(const FullTestPicture& pictureA,
                                          const FullTestPicture& pictureB, SizeKey key,
                                          int threshold, WorkerPool* workers) {
    if (!pictureA.bitmap || !pictureB.bitmap)
        return std::nullopt;
    for (const Bitmap* bitmap : { pictureA.bitmap.get(), pictureB.bitmap.get() }) {
        if (bitmap->width != keyWidth(key) || bitmap->height != keyHeight(key))
            return std::nullopt;
    }
    // Equal bytes decode to equal pixels: every distance is 0, below any threshold but 0.
    if (sameBytes(pictureA, pictureB) && threshold > 0)
        return PixelMeans {};
    return pixelsMatch(*pictureA.bitmap, *pictureB.bitmap, threshold, workers);
}

std::optional<PixelMeans> compareDecodedRows(std::span<const unsigned char> bytesA,
                                             std::span<const unsigned char> bytesB, SizeKey key,
                                             int threshold, const ImageDecoder& decoder,
                                             MemoryGate& memory, WorkerPool* workers) {
    const std::span<const unsigned char> files[] = { bytesA, bytesB };
    const GroupPair pair { 0, 1 };
    GroupFullTest test(files, { &pair, 1 }, key, threshold, decoder);
    const MemoryGate::Pass held = memory.enter(test.workingBytes());
    return test.run(workers).front();
}

PairMatch recordMatch(const FullTestPicture& pictureA, const CatalogFile& fileA,
                      const FullTestPicture& pictureB, const CatalogFile& fileB,
                      const PixelMeans& means, SearchProgress& progress,
                      const SearchContext& context) {
    recordStatistics(progress, means);
    // Pictures nobody shows are let go at once, rather than held until the next match.
    if (context.tuning.pictures == PairPictures::Shown)
        progress.storePair(pictureA.bitmap, fileA.path, pictureB.bitmap, fileB.path,
                           sharedRows(context));
    else
        progress.storePair(nullptr, fileA.path, nullptr, fileB.path);
    context.events->pairFound();
    return PairMatch { pictureA.stamp, pictureB.stamp, means.delta, means.distance };
}

} // namespace varnock
