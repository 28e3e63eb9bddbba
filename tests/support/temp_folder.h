#pragma once

#include <string>
#include <string_view>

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

} // namespace varnock::testing
