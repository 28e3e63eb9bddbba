#include "platform/bitmap.h"

#include "platform/memory_pages.h"

namespace varnock {

std::optional<Bitmap> Bitmap::tryAllocate(int width, int height) {
    Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.stride = 4 * static_cast<std::size_t>(width);
    const std::size_t bytes = bitmap.stride * static_cast<std::size_t>(height);
    bitmap.pixels.reset(new (std::nothrow) unsigned char[bytes]);
    if (!bitmap.pixels)
        return std::nullopt;
    preferHugePages(bitmap.pixels.get(), bytes);
    return bitmap;
}

} // namespace varnock
