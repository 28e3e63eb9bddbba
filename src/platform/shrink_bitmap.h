#pragma once

#include "platform/bitmap.h"

#include <cstddef>
#include <functional>
#include <optional>

namespace varnock {

struct BitmapSize {
    int width { 0 };
    int height { 0 };
};

// Calls body(index) for every index below count, on any threads and in any order, and returns
// when every call has returned.
using ForEachIndex =
    std::function<void(std::size_t count, const std::function<void(std::size_t)>& body)>;

// The size of a width × height picture shrunk to fit within maxWidth × maxHeight with its aspect
// kept, at least 1 × 1; the picture's own size when it fits already. Sizes are positive.
BitmapSize sizeShrunkToFit(int width, int height, int maxWidth, int maxHeight);

// A copy of source at sizeShrunkToFit, each pixel the average of the source area it covers,
// weighted by how much of each source pixel falls inside it. The unused fourth byte becomes 255.
// None when the memory cannot be had. forEach, when given, shares out the rows.
std::optional<Bitmap> shrinkToFit(const Bitmap& source, int maxWidth, int maxHeight,
                                  const ForEachIndex& forEach = {});

} // namespace varnock
