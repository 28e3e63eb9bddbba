#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace varnock {

// A decoded picture, 4 bytes a pixel: byte 0 blue, 1 green, 2 red, 3 unused. Row 0 is the top row.
struct Bitmap {
    int width { 0 };
    int height { 0 };
    std::size_t stride { 0 }; // bytes from one row to the next
    std::unique_ptr<unsigned char[]> pixels;

    static Bitmap allocate(int width, int height);

    const unsigned char* pixel(int x, int y) const {
        return pixels.get() + static_cast<std::size_t>(y) * stride +
               4 * static_cast<std::size_t>(x);
    }
    unsigned char* row(int y) { return pixels.get() + static_cast<std::size_t>(y) * stride; }
};

inline Bitmap Bitmap::allocate(int width, int height) {
    Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.stride = 4 * static_cast<std::size_t>(width);
    bitmap.pixels.reset(new unsigned char[bitmap.stride * static_cast<std::size_t>(height)]);
    return bitmap;
}

} // namespace varnock
