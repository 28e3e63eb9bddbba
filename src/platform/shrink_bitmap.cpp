#include "platform/shrink_bitmap.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <vector>

namespace varnock {

namespace {

constexpr int COLOUR_BYTES = 3;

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

// One source row's colours, each target pixel's weighted sum, added in times rowWeight. A sum
// is at most 255 × source width before rowWeight, so a row's share fits 32 bits, the total 64.
void addRow(const unsigned char* row, const AxisCoverage& columns, std::uint32_t rowWeight,
            std::vector<std::uint64_t>& sums) {
    const std::size_t targetWidth = columns.first.size();
    for (std::size_t t = 0; t < targetWidth; ++t) {
        const unsigned char* pixel = row + 4 * static_cast<std::size_t>(columns.first[t]);
        std::uint32_t blue = 0;
        std::uint32_t green = 0;
        std::uint32_t red = 0;
        for (int k = columns.offset[t]; k < columns.offset[t + 1]; ++k, pixel += 4) {
            const std::uint32_t weight = columns.weights[static_cast<std::size_t>(k)];
            blue += weight * pixel[0];
            green += weight * pixel[1];
            red += weight * pixel[2];
        }
        std::uint64_t* sum = &sums[COLOUR_BYTES * t];
        sum[0] += std::uint64_t { rowWeight } * blue;
        sum[1] += std::uint64_t { rowWeight } * green;
        sum[2] += std::uint64_t { rowWeight } * red;
    }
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

std::optional<Bitmap> shrinkToFit(const Bitmap& source, int maxWidth, int maxHeight) {
    const BitmapSize size = sizeShrunkToFit(source.width, source.height, maxWidth, maxHeight);
    std::optional<Bitmap> target = Bitmap::tryAllocate(size.width, size.height);
    if (!target)
        return std::nullopt;
    const AxisCoverage columns = coverageOf(source.width, size.width);
    const AxisCoverage rows = coverageOf(source.height, size.height);
    const std::uint64_t area = std::uint64_t { static_cast<std::uint32_t>(source.width) } *
                               static_cast<std::uint32_t>(source.height);
    std::vector<std::uint64_t> sums(COLOUR_BYTES * static_cast<std::size_t>(size.width));
    for (int y = 0; y < size.height; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        const auto line = static_cast<std::size_t>(y);
        for (int k = rows.offset[line]; k < rows.offset[line + 1]; ++k) {
            const int sourceRow = rows.first[line] + (k - rows.offset[line]);
            addRow(source.pixel(0, sourceRow), columns, rows.weights[static_cast<std::size_t>(k)],
                   sums);
        }
        unsigned char* pixel = target->row(y);
        for (std::size_t at = 0; at < sums.size(); at += COLOUR_BYTES, pixel += 4) {
            for (std::size_t channel = 0; channel < COLOUR_BYTES; ++channel)
                pixel[channel] = static_cast<unsigned char>((sums[at + channel] + area / 2) / area);
            pixel[3] = 255;
        }
    }
    return target;
}

} // namespace varnock
