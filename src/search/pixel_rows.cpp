#include "search/pixel_rows.h"

#include "platform/compiler.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace varnock {

int colourDistance(const unsigned char* a, const unsigned char* b) {
    const int blue = a[0] - b[0];
    const int green = a[1] - b[1];
    const int red = a[2] - b[2];
    return blue * blue + green * green + red * red;
}

namespace {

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

#if defined(__x86_64__)
const bool HAS_AVX2 = processorHasAvx2();

VARNOCK_TARGET_AVX2 std::int64_t sumOfLanes(__m256i lanes) {
    return sumOfLanes(
        _mm_add_epi32(_mm256_castsi256_si128(lanes), _mm256_extracti128_si256(lanes, 1)));
}

VARNOCK_TARGET_AVX2 std::int64_t sumOfWideLanes(__m256i lanes) {
    alignas(32) std::int64_t values[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(values), lanes);
    return values[0] + values[1] + values[2] + values[3];
}

// The greatest channel difference at which no pixel can reach the threshold: three channels at
// most this far apart stay below it. None below a threshold of 1, which no pixel is below.
int widestSafeDifference(int threshold) {
    if (threshold <= 0)
        return -1;
    auto difference = static_cast<int>(std::sqrt((threshold - 1) / 3.0));
    while (3 * difference * difference >= threshold)
        --difference;
    while (3 * (difference + 1) * (difference + 1) < threshold)
        ++difference;
    return difference;
}

// Whether any of count pixels, a multiple of eight, is not below the threshold.
VARNOCK_TARGET_AVX2 bool anyPixelBeyond(const unsigned char* a, const unsigned char* b, int count,
                                        int threshold) {
    const __m256i colourOnly =
        _mm256_set_epi16(0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1);
    const __m256i highestBelow = _mm256_set1_epi32(threshold - 1);
    __m256i beyond = _mm256_setzero_si256();
    for (int x = 0; x < count; x += 8, a += 32, b += 32) {
        const __m256i eightA = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a));
        const __m256i eightB = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b));
        const __m256i low =
            _mm256_and_si256(_mm256_sub_epi16(_mm256_cvtepu8_epi16(_mm256_castsi256_si128(eightA)),
                                              _mm256_cvtepu8_epi16(_mm256_castsi256_si128(eightB))),
                             colourOnly);
        const __m256i high = _mm256_and_si256(
            _mm256_sub_epi16(_mm256_cvtepu8_epi16(_mm256_extracti128_si256(eightA, 1)),
                             _mm256_cvtepu8_epi16(_mm256_extracti128_si256(eightB, 1))),
            colourOnly);
        // Each pixel's two lanes of squares added into one.
        const __m256i pixelDistance =
            _mm256_hadd_epi32(_mm256_madd_epi16(low, low), _mm256_madd_epi16(high, high));
        beyond = _mm256_or_si256(beyond, _mm256_cmpgt_epi32(pixelDistance, highestBelow));
    }
    return _mm256_movemask_epi8(beyond) != 0;
}

// Eight pixels at a time, as addPixelsInFours four: the comparisons of a group's many pairs take a
// good part of its time. The sums need no pixel's own distance, only every channel's difference,
// so each pixel's distance is worked out only in a piece where some channel differs by more than
// three channels could differ below the threshold, which similar pictures seldom do.
VARNOCK_TARGET_AVX2 bool addPixelsInEights(const unsigned char*& a, const unsigned char*& b,
                                           int& count, int threshold, PixelSums& sums) {
    const __m256i colourOnly = _mm256_set1_epi32(0x00ffffff);
    const __m256i zero = _mm256_setzero_si256();
    const int widestSafe = widestSafeDifference(threshold);
    const __m256i safe = _mm256_set1_epi8(static_cast<char>(std::max(widestSafe, 0)));
    while (count >= 8) {
        const int pixels = std::min(count / 8 * 8, PIXELS_PER_PIECE);
        __m256i distance = zero;
        __m256i above = zero; // by how much a's channels exceed b's, and b's a's
        __m256i below = zero;
        __m256i widest = zero;
        for (int x = 0; x < pixels; x += 8) {
            const auto offset = 4 * static_cast<std::size_t>(x);
            const __m256i eightA = _mm256_and_si256(
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + offset)), colourOnly);
            const __m256i eightB = _mm256_and_si256(
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + offset)), colourOnly);
            const __m256i aOver = _mm256_subs_epu8(eightA, eightB);
            const __m256i bOver = _mm256_subs_epu8(eightB, eightA);
            const __m256i difference = _mm256_or_si256(aOver, bOver);
            widest = _mm256_max_epu8(widest, difference);
            const __m256i low = _mm256_unpacklo_epi8(difference, zero);
            const __m256i high = _mm256_unpackhi_epi8(difference, zero);
            distance = _mm256_add_epi32(distance, _mm256_add_epi32(_mm256_madd_epi16(low, low),
                                                                   _mm256_madd_epi16(high, high)));
            above = _mm256_add_epi64(above, _mm256_sad_epu8(aOver, zero));
            below = _mm256_add_epi64(below, _mm256_sad_epu8(bOver, zero));
        }
        const bool safeEverywhere =
            widestSafe >= 0 &&
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_max_epu8(widest, safe), safe)) == -1;
        if (!safeEverywhere && anyPixelBeyond(a, b, pixels, threshold))
            return false;
        sums.distance += sumOfLanes(distance);
        sums.delta += sumOfWideLanes(above) - sumOfWideLanes(below);
        a += 4 * static_cast<std::size_t>(pixels);
        b += 4 * static_cast<std::size_t>(pixels);
        count -= pixels;
    }
    return true;
}
#endif

} // namespace

bool addRow(const unsigned char* a, const unsigned char* b, int count, int threshold,
            PixelSums& sums) {
#if defined(__x86_64__)
    if (HAS_AVX2 && !addPixelsInEights(a, b, count, threshold, sums))
        return false;
#endif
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

PixelMeans meansOf(const PixelSums& sums, int width, int height) {
    const std::int64_t pixels = static_cast<std::int64_t>(width) * height;
    return PixelMeans { static_cast<int>(sums.delta / pixels),
                        static_cast<int>(sums.distance / pixels) };
}

} // namespace varnock
