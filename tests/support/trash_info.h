#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace varnock::testing {

// The keys of a .trashinfo file (freedesktop.org Trash specification); empty when the file is
// missing or does not start with the [Trash Info] group.
std::map<std::string, std::string> readTrashInfo(const std::string& path);

// Undoes RFC 3986 percent-encoding, as a desktop does with Path= before it restores a file;
// none for a malformed escape.
std::optional<std::string> percentDecode(std::string_view text);

} // namespace varnock::testing
