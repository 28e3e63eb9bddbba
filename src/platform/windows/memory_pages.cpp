#include "platform/memory_pages.h"

namespace varnock {

// Windows gives large pages only to accounts holding SeLockMemoryPrivilege, which a user's
// program does not have.
void preferHugePages(unsigned char*, std::size_t) {}

} // namespace varnock
