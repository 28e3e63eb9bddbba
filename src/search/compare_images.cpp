#include "search/compare_images.h"

#include "search/fast/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace varnock {

namespace {

// Rows of one share of the pixel comparison; large enough that handing it out costs little.
constexpr int ROWS_PER_SHARE = 64;
// Rows of each picture decoded at a time while two files are compared as they decode: both bands
// stay in the cache, and handing one of them to a helper costs little beside its decode.
constexpr int ROWS_PER_BAND = 16;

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

#if defined(__SSE2__)
// Pixels a piece of a row adds up in 32-bit lanes: 2,048 a lane, each at most 3 × 255², stay
// below 2³¹.
constexpr int PIXELS_PER_PIECE = 8192;

std::int64_t sumOfLanes(__m128i lanes) {
    alignas(16) std::int32_t values[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(values), lanes);
    return std::int64_t { values[0] } + values[1] + values[2] + values[3];
}

// Four pixels at a time, as many as come in fours; false if one is not below the threshold.
// The fourth byte of each pixel is left out.
bool addPixelsInFours(const unsigned char*& a, const unsigned char*& b, int& count, int threshold,
                      PixelSums& sums) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i colourOnly = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i ones = _mm_set1_epi16(1);
    const __m128i highestBelow = _mm_set1_epi32(threshold - 1);
    while (count >= 4) {
        const int pixels = std::min(count / 4 * 4, PIXELS_PER_PIECE);
        __m128i distance = zero;
        __m128i delta = zero;
        __m128i beyond = zero;
        for (int x = 0; x < pixels; x += 4, a += 16, b += 16) {
            const __m128i fourA = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
            const __m128i fourB = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
            const __m128i low = _mm_and_si128(
                _mm_sub_epi16(_mm_unpacklo_epi8(fourA, zero), _mm_unpacklo_epi8(fourB, zero)),
                colourOnly);
            const __m128i high = _mm_and_si128(
                _mm_sub_epi16(_mm_unpackhi_epi8(fourA, zero), _mm_unpackhi_epi8(fourB, zero)),
                colourOnly);
            // Each pixel's squares in two lanes, then gathered into one lane a pixel.
            const __m128 squaresLow = _mm_castsi128_ps(_mm_madd_epi16(low, low));
            const __m128 squaresHigh = _mm_castsi128_ps(_mm_madd_epi16(high, high));
            const __m128i pixelDistance = _mm_add_epi32(
                _mm_castps_si128(_mm_shuffle_ps(squaresLow, squaresHigh, _MM_SHUFFLE(2, 0, 2, 0))),
                _mm_castps_si128(_mm_shuffle_ps(squaresLow, squaresHigh, _MM_SHUFFLE(3, 1, 3, 1))));
            beyond = _mm_or_si128(beyond, _mm_cmpgt_epi32(pixelDistance, highestBelow));
            distance = _mm_add_epi32(distance, pixelDistance);
            delta = _mm_add_epi32(
                delta, _mm_add_epi32(_mm_madd_epi16(low, ones), _mm_madd_epi16(high, ones)));
        }
        if (_mm_movemask_epi8(beyond) != 0)
            return false;
        sums.distance += sumOfLanes(distance);
        sums.delta += sumOfLanes(delta);
        count -= pixels;
    }
    return true;
}
#endif

// One row's pixels added to sums; false if one is not below the threshold.
bool addRow(const unsigned char* a, const unsigned char* b, int count, int threshold,
            PixelSums& sums) {
#if defined(__SSE2__)
    if (!addPixelsInFours(a, b, count, threshold, sums))
        return false;
#endif
    for (; count > 0; --count, a += 4, b += 4) {
        const int distance = colourDistance(a, b);
        if (distance >= threshold)
            return false;
        sums.distance += distance;
        sums.delta += (a[0] - b[0]) + (a[1] - b[1]) + (a[2] - b[2]);
    }
    return true;
}

// Rows [first, last) of both pictures: their sums, or none at the first pixel not below the
// threshold. The sums are 64-bit: a large picture under a generous tolerance overflows 32 bits
// long before its mean does.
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

PixelMeans meansOf(const PixelSums& sums, int width, int height) {
    const std::int64_t pixels = static_cast<std::int64_t>(width) * height;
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

// The next count rows of a picture into band; false once the picture turns out not to decode.
bool readBand(PictureRows& rows, Bitmap& band, int count) {
    for (int y = 0; y < count; ++y) {
        const unsigned char* row = rows.nextRow();
        if (!row)
            return false;
        std::memcpy(band.row(y), row, 4 * static_cast<std::size_t>(band.width));
    }
    return true;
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
    const std::unique_ptr<PictureRows> rows[2] = { decoder.openRows(bytesA),
                                                   decoder.openRows(bytesB) };
    for (const auto& picture : rows) {
        if (!picture || picture->width() != keyWidth(key) || picture->height() != keyHeight(key))
            return std::nullopt;
    }
    const int width = keyWidth(key);
    const int height = keyHeight(key);
    std::optional<Bitmap> bands[2] = { Bitmap::tryAllocate(width, std::min(height, ROWS_PER_BAND)),
                                       Bitmap::tryAllocate(width,
                                                           std::min(height, ROWS_PER_BAND)) };
    if (!bands[0] || !bands[1])
        return std::nullopt;
    // Both at once, so that tests waiting for each other's memory cannot each hold half.
    const MemoryGate::Pass held = memory.enter(rows[0]->workingBytes() + rows[1]->workingBytes());
    PixelSums sums;
    for (int first = 0; first < height; first += ROWS_PER_BAND) {
        const int count = std::min(ROWS_PER_BAND, height - first);
        bool read[2] = { false, false };
        const auto readOne = [&](std::size_t which) {
            read[which] = readBand(*rows[which], *bands[which], count);
        };
        if (workers)
            workers->forEach(2, readOne);
        else
            readOne(0), readOne(1);
        if (!read[0] || !read[1])
            return std::nullopt;
        for (int y = 0; y < count; ++y) {
            if (!addRow(bands[0]->pixel(0, y), bands[1]->pixel(0, y), width, threshold, sums))
                return std::nullopt;
        }
    }
    if (!rows[0]->decodedWhole() || !rows[1]->decodedWhole())
        return std::nullopt;
    return meansOf(sums, width, height);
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
