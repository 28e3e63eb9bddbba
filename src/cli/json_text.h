#pragma once

#include <string>
#include <string_view>

namespace varnock {

// A JSON string literal, quotes included. Bytes that are not UTF-8 become \udc80 to \udcff, as
// Python's surrogateescape does, so any path survives the trip and the line stays valid JSON.
std::string jsonString(std::string_view bytes);

// Length of the well-formed UTF-8 sequence at the start of text, or 0.
std::size_t utf8SequenceLength(std::string_view text);

} // namespace varnock
