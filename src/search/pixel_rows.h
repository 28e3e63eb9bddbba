#pragma once

#include "search/compare_images.h"

#include <cstdint>

namespace varnock {

// Colour distances and their signed channel differences, summed over the pixels compared. The
// sums are 64-bit: a large picture under a generous tolerance overflows 32 bits long before its
// mean does.
struct PixelSums {
    std::int64_t distance { 0 };
    std::int64_t delta { 0 };
};

// The squared colour distance of two pixels' first three bytes.
int colourDistance(const unsigned char* a, const unsigned char* b);

// One row of count pixels of four bytes added to sums; false if one is not below the threshold.
bool addRow(const unsigned char* a, const unsigned char* b, int count, int threshold,
            PixelSums& sums);

PixelMeans meansOf(const PixelSums& sums, int width, int height);

} // namespace varnock
