#pragma once

#include <string>
#include <string_view>

namespace varnock {

// A path as a terminal may show it: control characters (C0, DEL, C1), bytes that are not UTF-8
// and the backslash become \xNN, so that no name can move the cursor or change the colours. Where
// the backslash separates a path's names (Windows) it stays, as no name can hold one there.
std::string terminalText(std::string_view bytes);

} // namespace varnock
