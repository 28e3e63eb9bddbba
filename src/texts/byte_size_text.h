#pragma once

#include <cstdint>
#include <string>

namespace varnock {

// A byte count as a person reads it: "812 bytes" below a kilobyte, else SI units with one
// decimal ("51.4 MB"), in varnock-cli's language.
std::string readableByteSize(std::uint64_t bytes);

} // namespace varnock
