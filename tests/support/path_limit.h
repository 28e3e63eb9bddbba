#pragma once

#include <cstddef>

namespace varnock::testing {

// The longest path Linux takes (PATH_MAX less its terminator), which the platform layer keeps to.
inline constexpr std::size_t LONGEST_PATH_BYTES = 4095;

} // namespace varnock::testing
