#include "temp_folder.h"

#include "platform/file_system.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace varnock::testing {

namespace {

// The engine's paths are UTF-8; a narrow std::filesystem path on Windows is in the ANSI code page.
std::filesystem::path nativePath(const std::string& path) {
    return std::u8string_view(reinterpret_cast<const char8_t*>(path.data()), path.size());
}

std::string utf8Text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return { reinterpret_cast<const char*>(text.data()), text.size() };
}

void makeWritable(const std::filesystem::path& root) {
    std::error_code error;
    std::filesystem::permissions(root, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
    for (auto it = std::filesystem::recursive_directory_iterator(
             root, std::filesystem::directory_options::skip_permission_denied, error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        // The owner's rights are added before increment() tries to enter the folder, so a locked
        // folder can still be walked and emptied. Links are left out because permissions() follows
        // them and could change a target outside root.
        if (it->is_directory(error) && !it->is_symlink(error))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, error);
    }
}

} // namespace

TempFolder::TempFolder() {
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate = base / ("varnock-test-" + std::to_string(random()));
        std::error_code error;
        if (std::filesystem::create_directory(candidate, error)) {
            // Only its owner may enter, as a folder of mkdtemp's.
            std::filesystem::permissions(candidate, std::filesystem::perms::owner_all, error);
            m_path = utf8Text(candidate);
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempFolder::~TempFolder() {
    std::error_code error;
    makeWritable(nativePath(m_path));
    std::filesystem::remove_all(nativePath(m_path), error);
}

std::string TempFolder::file(std::string_view relative) const {
    // With the system's own separator, as the engine writes the paths it finds, so that the two
    // compare.
    constexpr char separator = std::filesystem::path::preferred_separator;
    std::string path = m_path + separator + std::string(relative);
    std::replace(path.begin() + static_cast<std::ptrdiff_t>(m_path.size()), path.end(), '/',
                 separator);
    return path;
}

std::string TempFolder::makeFolder(std::string_view relative) const {
    const std::string full = file(relative);
    std::filesystem::create_directories(nativePath(full));
    return full;
}

std::string TempFolder::writeFile(std::string_view relative, std::string_view bytes) const {
    const std::string full = file(relative);
    std::filesystem::create_directories(nativePath(full).parent_path());
    std::ofstream out(nativePath(full), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + full);
    return full;
}

std::string readWholeFile(const std::string& path) {
    std::ifstream in(nativePath(path), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> entryNames(const std::string& folder) {
    std::vector<std::string> names;
    if (const auto entries = listDirectory(folder, EntryTimes::Skip)) {
        for (const auto& entry : *entries)
            names.push_back(entry.name);
    }
    return names;
}

} // namespace varnock::testing
