#include "search/compare_images.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace varnock {

namespace {

// Rows of one share of the pixel comparison; large enough that handing it out costs little.
constexpr int ROWS_PER_SHARE = 64;

int colourDistance(const unsigned char* a, const unsigned char* b) {
    const int blue = a[0] - b[0];
    const int green = a[1] - b[1];
    const int red = a[2] - b[2];
    return blue * blue + green * green + red * red;
}

struct PixelSums {
    std::int64_t distance { 0 };
    std::int64_t delta { 0 };
};

// Rows [first, last) of both pictures: their sums, or none at the first pixel not below the
// threshold. The sums are 64-bit: a large picture under a generous tolerance overflows 32 bits
// long before its mean does.
std::optional<PixelSums> rowsMatch(const Bitmap& a, const Bitmap& b, int first, int last,
                                   int threshold, const std::atomic<bool>* failedElsewhere) {
    PixelSums sums;
    for (int y = first; y < last; ++y) {
        if (failedElsewhere && failedElsewhere->load(std::memory_order_relaxed))
            return std::nullopt;
        const unsigned char* pixelA = a.pixel(0, y);
        const unsigned char* pixelB = b.pixel(0, y);
        for (int x = 0; x < a.width; ++x, pixelA += 4, pixelB += 4) {
            const int distance = colourDistance(pixelA, pixelB);
            if (distance >= threshold)
                return std::nullopt;
            sums.distance += distance;
            sums.delta +=
                (pixelA[0] - pixelB[0]) + (pixelA[1] - pixelB[1]) + (pixelA[2] - pixelB[2]);
        }
    }
    return sums;
}

PixelMeans meansOf(const PixelSums& sums, const Bitmap& picture) {
    const std::int64_t pixels = static_cast<std::int64_t>(picture.width) * picture.height;
    return PixelMeans { static_cast<int>(sums.delta / pixels),
                        static_cast<int>(sums.distance / pixels) };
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
        return meansOf(*sums, a);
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
    return meansOf(total, a);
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

PairMatch recordMatch(const FullTestPicture& pictureA, const CatalogFile& fileA,
                      const FullTestPicture& pictureB, const CatalogFile& fileB,
                      const PixelMeans& means, SearchProgress& progress,
                      const SearchContext& context) {
    recordStatistics(progress, means);
    progress.storePair(pictureA.bitmap, fileA.path, pictureB.bitmap, fileB.path);
    context.window->showMatchedPair();
    return PairMatch { pictureA.stamp, pictureB.stamp, means.delta, means.distance };
}

} // namespace varnock
