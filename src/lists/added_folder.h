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

// Folder texts are the same row when they are equal with ASCII letters taken regardless of case.
bool sameFolderText(const std::string& left, const std::string& right);

} // namespace varnock
