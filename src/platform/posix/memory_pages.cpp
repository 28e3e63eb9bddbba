#include "platform/memory_pages.h"

#include <cstdint>
#include <sys/mman.h>

namespace varnock {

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

} // namespace varnock
