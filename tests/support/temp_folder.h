#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace varnock::testing {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return m_path; }
    // path()/relative
    std::string file(std::string_view relative) const;
    // Creates the folder (and its parents) below path(); returns its full path.
    std::string makeFolder(std::string_view relative) const;
    // Writes bytes to a file below path(), creating its folders; returns its full path.
    std::string writeFile(std::string_view relative, std::string_view bytes) const;

private:
    std::string m_path;
};

// The bytes of a file; empty when it cannot be read.
std::string readWholeFile(const std::string& path);

// The names in a folder, in listing order; empty when it cannot be read.
std::vector<std::string> entryNames(const std::string& folder);

} // namespace varnock::testing
