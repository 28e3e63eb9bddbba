#pragma once

#include <string>

namespace varnock {

// The path of the running program's executable; empty when it cannot be told.
std::string executablePath();

} // namespace varnock
