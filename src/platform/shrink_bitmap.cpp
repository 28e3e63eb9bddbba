#include "platform/shrink_bitmap.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace varnock {

namespace {

constexpr int COLOUR_BYTES = 3;
// Target rows of one share; each share reads its own source rows and writes its own target rows.
constexpr int ROWS_PER_SHARE = 32;

// The source pixels one target pixel covers along one axis and how much of each. In units of
// 1 / target of a source pixel, source pixel i spans [i × target, (i + 1) × target) and target
// pixel t spans [t × source, (t + 1) × source), so every weight is a whole number and the weights
// of one target pixel add up to source.
struct AxisCoverage {
    std::vector<int> first;  // per target pixel, its first source pixel
    std::vector<int> offset; // per target pixel, where its weights start; one more at the end
    std::vector<std::uint32_t> weights;
};

AxisCoverage coverageOf(int source, int target) {
    AxisCoverage coverage;
    coverage.first.reserve(static_cast<std::size_t>(target));
    coverage.offset.reserve(static_cast<std::size_t>(target) + 1);
    for (std::int64_t t = 0; t < target; ++t) {
        const std::int64_t begin = t * source;
        const std::int64_t end = begin + source;
        const auto first = static_cast<int>(begin / target);
        coverage.first.push_back(first);
        coverage.offset.push_back(static_cast<int>(coverage.weights.size()));
        for (std::int64_t i = first; i * target < end; ++i) {
            const std::int64_t from = std::max(begin, i * target);
            const std::int64_t to = std::min(end, (i + 1) * target);
            coverage.weights.push_back(static_cast<std::uint32_t>(to - from));
        }
    }
    coverage.offset.push_back(static_cast<int>(coverage.weights.size()));
    return coverage;
}

// One source row added in times weight, all four bytes of each pixel. The weights of one target
// row add up to the source height, so a sum stays below 255 × 65536.
void addRowWeighted(const unsigned char* row, std::size_t bytes, std::uint32_t weight,
                    std::uint32_t* sums) {
    std::size_t at = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time; each 32-bit lane holds a byte and 0 as 16-bit halves, and the
    // weight and 0 beside them, so a signed multiply-add gives byte × weight.
    if (weight <= INT16_MAX) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i weights = _mm_set1_epi32(static_cast<int>(weight));
        for (; at + 16 <= bytes; at += 16) {
            const __m128i bytes16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + at));
            const __m128i low = _mm_unpacklo_epi8(bytes16, zero);
            const __m128i high = _mm_unpackhi_epi8(bytes16, zero);
            const __m128i parts[4] = { _mm_unpacklo_epi16(low, zero), _mm_unpackhi_epi16(low, zero),
                                       _mm_unpacklo_epi16(high, zero),
                                       _mm_unpackhi_epi16(high, zero) };
            for (int part = 0; part < 4; ++part) {
                auto* sum = reinterpret_cast<__m128i*>(sums + at + 4 * part);
                _mm_storeu_si128(
                    sum, _mm_add_epi32(_mm_loadu_si128(sum), _mm_madd_epi16(parts[part], weights)));
            }
        }
    }
#endif
    for (; at < bytes; ++at)
        sums[at] += weight * row[at];
}

} // namespace

BitmapSize sizeShrunkToFit(int width, int height, int maxWidth, int maxHeight) {
    assert(width > 0 && height > 0 && maxWidth > 0 && maxHeight > 0 && "sizes must be positive");
    if (width <= maxWidth && height <= maxHeight)
        return { width, height };
    // The products are taken in 64 bits; each result is bounded by its maximum.
    const auto fittedWidth = static_cast<int>(
        std::min<std::int64_t>(maxWidth, std::int64_t { maxHeight } * width / height));
    const auto fittedHeight = static_cast<int>(
        std::min<std::int64_t>(maxHeight, std::int64_t { maxWidth } * height / width));
    return { std::max(1, fittedWidth), std::max(1, fittedHeight) };
}

std::optional<Bitmap> shrinkToFit(const Bitmap& source, int maxWidth, int maxHeight,
                                  const ForEachIndex& forEach) {
    const BitmapSize size = sizeShrunkToFit(source.width, source.height, maxWidth, maxHeight);
    std::optional<Bitmap> target = Bitmap::tryAllocate(size.width, size.height);
    if (!target)
        return std::nullopt;
    const AxisCoverage columns = coverageOf(source.width, size.width);
    const AxisCoverage rows = coverageOf(source.height, size.height);
    // Every target pixel covers source width × source height units; quotients of integers below
    // 2⁵³ are exact in doubles, so truncating them rounds as integer division would.
    const double area = static_cast<double>(source.width) * source.height;
    const std::size_t rowBytes = 4 * static_cast<std::size_t>(source.width);
    const auto band = [&](std::size_t share) {
        const int first = static_cast<int>(share) * ROWS_PER_SHARE;
        const int last = std::min(size.height, first + ROWS_PER_SHARE);
        // Rows first, then columns: the rows are the long run, and each is read once or twice.
        std::vector<std::uint32_t> rowSums(rowBytes);
        for (int y = first; y < last; ++y) {
            std::fill(rowSums.begin(), rowSums.end(), 0);
            const auto line = static_cast<std::size_t>(y);
            for (int k = rows.offset[line]; k < rows.offset[line + 1]; ++k) {
                const int sourceRow = rows.first[line] + (k - rows.offset[line]);
                addRowWeighted(source.pixel(0, sourceRow), rowBytes,
                               rows.weights[static_cast<std::size_t>(k)], rowSums.data());
            }
            unsigned char* pixel = target->row(y);
            for (std::size_t x = 0; x < columns.first.size(); ++x, pixel += 4) {
                const std::uint32_t* sums =
                    &rowSums[4 * static_cast<std::size_t>(columns.first[x])];
                std::uint64_t colour[COLOUR_BYTES] {};
                for (int k = columns.offset[x]; k < columns.offset[x + 1]; ++k, sums += 4) {
                    const std::uint64_t weight = columns.weights[static_cast<std::size_t>(k)];
                    for (std::size_t channel = 0; channel < COLOUR_BYTES; ++channel)
                        colour[channel] += weight * sums[channel];
                }
                for (std::size_t channel = 0; channel < COLOUR_BYTES; ++channel)
                    pixel[channel] = static_cast<unsigned char>(
                        (static_cast<double>(colour[channel]) + area / 2) / area);
                pixel[3] = 255;
            }
        }
    };
    const auto shares =
        static_cast<std::size_t>((size.height + ROWS_PER_SHARE - 1) / ROWS_PER_SHARE);
    if (forEach) {
        forEach(shares, band);
    } else {
        for (std::size_t share = 0; share < shares; ++share)
            band(share);
    }
    return target;
}

} // namespace varnock
