#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>

namespace varnock {

// A decoded picture, 4 bytes a pixel: byte 0 blue, 1 green, 2 red, 3 unused (the decoder writes
// 255 there, so a row reads as 0xffRRGGBB words on a little-endian machine). Row 0 is the top row.
struct Bitmap {
    int width { 0 };
    int height { 0 };
    std::size_t stride { 0 }; // bytes from one row to the next
    std::unique_ptr<unsigned char[]> pixels;

    // Throws std::bad_alloc when the memory cannot be had.
    static Bitmap allocate(int width, int height);
    // None when the memory cannot be had, for callers that refuse a picture rather than fail.
    static std::optional<Bitmap> tryAllocate(int width, int height);

    const unsigned char* pixel(int x, int y) const {
        return pixels.get() + static_cast<std::size_t>(y) * stride +
               4 * static_cast<std::size_t>(x);
    }
    unsigned char* row(int y) { return pixels.get() + static_cast<std::size_t>(y) * stride; }
};

inline Bitmap Bitmap::allocate(int width, int height) {
    auto bitmap = tryAllocate(width, height);
    if (!bitmap)
        throw std::bad_alloc();
    return std::move(*bitmap);
}

} // namespace varnock
