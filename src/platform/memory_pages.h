#pragma once

#include <cstddef>

namespace varnock {

// Asks the system to back a large block with huge pages, where it has them for the asking.
void preferHugePages(unsigned char* block, std::size_t bytes);

} // namespace varnock
