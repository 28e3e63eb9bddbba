#include "platform/bitmap.h"

#include <sys/mman.h>

namespace varnock {

namespace {

constexpr std::uintptr_t HUGE_PAGE_BYTES = 2u << 20;

// A large picture asks for huge pages: faulting in a 16 MB picture 4 KiB at a time on many
// threads at once costs more than decoding it. Only the whole huge pages inside the block are
// asked for; the system may still refuse.
void preferHugePages(unsigned char* block, std::size_t bytes) {
    if (bytes < 2 * HUGE_PAGE_BYTES)
        return;
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (start + HUGE_PAGE_BYTES - 1) & ~(HUGE_PAGE_BYTES - 1);
    const std::uintptr_t end = (start + bytes) & ~(HUGE_PAGE_BYTES - 1);
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

} // namespace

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
