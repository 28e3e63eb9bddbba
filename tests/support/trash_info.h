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

// RFC 3986 escaping with "/" kept, which the freedesktop.org Trash specification asks of Path.
std::string escapePath(std::string_view path);

// A .trashinfo record naming path (escaped here) and the DeletionDate text as given.
std::string trashInfoText(std::string_view path, std::string_view deletionDate);

// Puts an item into a trash folder by hand, as a desktop would have: the bytes as files/name, the
// record as info/name.trashinfo. Returns the trashed file's path.
std::string addToTrash(const std::string& trash, const std::string& name, std::string_view record,
                       std::string_view bytes);

} // namespace varnock::testing
