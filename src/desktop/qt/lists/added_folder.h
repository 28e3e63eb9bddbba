#pragma once

#include <optional>
#include <string>

namespace varnock {

// The folder a command-line text stands for: "*.*" in a folder and a file in a folder stand for
// that folder; anything else, an absent folder included, is taken as it is.
std::string commandLineFolder(const std::string& text);

// The folder a dropped or chosen path stands for: a file stands for its folder. None when the
// path is longer than the platform allows, so that it is never cut to a different folder.
std::optional<std::string> folderForPath(const std::string& path);

// Two folder texts are one row when they name the same folder on disk, whatever their case,
// trailing separators or links; texts of which one names nothing are one row when they are
// equal but for trailing separators.
bool sameFolder(const std::string& left, const std::string& right);

} // namespace varnock
