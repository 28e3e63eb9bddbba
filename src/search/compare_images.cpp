#include "search/compare_images.h"

#include <cstdlib>

namespace varnock {

namespace {

int colourDistance(const unsigned char* a, const unsigned char* b) {
    const int blue = a[0] - b[0];
    const int green = a[1] - b[1];
    const int red = a[2] - b[2];
    return blue * blue + green * green + red * red;
}

bool samplesMatch(const SampleBuffer& a, const SampleBuffer& b, int sampleCount, int threshold) {
    for (int k = 0; k < sampleCount; ++k) {
        const auto offset = 3 * static_cast<std::size_t>(k);
        if (colourDistance(&a.bytes[offset], &b.bytes[offset]) >= threshold)
            return false;
    }
    return true;
}

struct PixelMeans {
    int delta { 0 };
    int distance { 0 };
};

// Every pixel below the threshold, or none. The sums are 64-bit: a large picture under a
// generous tolerance overflows 32 bits long before its mean does.
std::optional<PixelMeans> pixelsMatch(const Bitmap& a, const Bitmap& b, int threshold) {
    std::int64_t sumDistance = 0;
    std::int64_t sumDelta = 0;
    for (int y = 0; y < a.height; ++y) {
        const unsigned char* pixelA = a.pixel(0, y);
        const unsigned char* pixelB = b.pixel(0, y);
        for (int x = 0; x < a.width; ++x, pixelA += 4, pixelB += 4) {
            const int distance = colourDistance(pixelA, pixelB);
            if (distance >= threshold)
                return std::nullopt;
            sumDistance += distance;
            sumDelta += (pixelA[0] - pixelB[0]) + (pixelA[1] - pixelB[1]) + (pixelA[2] - pixelB[2]);
        }
    }
    const std::int64_t pixels = static_cast<std::int64_t>(a.width) * a.height;
    return PixelMeans { static_cast<int>(sumDelta / pixels),
                        static_cast<int>(sumDistance / pixels) };
}

void recordStatistics(SearchProgress& progress, const PixelMeans& means) {
    progress.lastMeanDelta = means.delta;
    if (std::abs(progress.maxMeanDelta.load()) < std::abs(means.delta))
        progress.maxMeanDelta = means.delta;
    progress.lastMeanDistance = means.distance;
    if (progress.maxMeanDistance < means.distance)
        progress.maxMeanDistance = means.distance;
}

} // namespace

std::optional<PairMatch> compareImages(const SampleBuffer& samplesA, const CatalogFile& fileA,
                                       const SampleBuffer& samplesB, const CatalogFile& fileB,
                                       SizeKey key, int sampleCount, int threshold,
                                       SearchProgress& progress, const SearchContext& context) {
    if (!samplesMatch(samplesA, samplesB, sampleCount, threshold))
        return std::nullopt;
    ++progress.hitCount;
    auto decodedA = loadBitmapFile(fileA, context);
    if (!decodedA)
        return std::nullopt;
    auto decodedB = loadBitmapFile(fileB, context);
    if (!decodedB)
        return std::nullopt;
    const int width = keyWidth(key);
    const int height = keyHeight(key);
    for (const Bitmap* bitmap : { &decodedA->bitmap, &decodedB->bitmap }) {
        if (bitmap->width != width || bitmap->height != height)
            return std::nullopt;
    }
    const auto means = pixelsMatch(decodedA->bitmap, decodedB->bitmap, threshold);
    if (!means)
        return std::nullopt;
    recordStatistics(progress, *means);
    PairMatch match { decodedA->stamp, decodedB->stamp, means->delta, means->distance };
    progress.storePair(std::move(decodedA->bitmap), fileA.path, std::move(decodedB->bitmap),
                       fileB.path);
    context.window->showMatchedPair();
    return match;
}

} // namespace varnock
