#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace varnock {

// Windows names are UTF-16 that need not be valid: a name may hold a surrogate without its pair.
// The engine keeps them as WTF-8 (UTF-8 that encodes such a lone surrogate like any other code
// point), so that every name converts back to the very units it came from.
std::string toWtf8(std::wstring_view wide);

// None when text is not WTF-8, so that a damaged name never turns into another file's.
std::optional<std::wstring> fromWtf8(std::string_view text);

} // namespace varnock
