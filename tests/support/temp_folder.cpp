/*
 * Gives tests a throwaway folder on disk and small helpers to fill it and look at the result. The
 * constructor creates the folder and stores its path in m_path, and file() joins a relative name
 * onto that path for makeFolder() and writeFile(). The destructor makes the folders writable again
 * before it deletes them, so a test may take permissions away.
 */
#include "temp_folder.h"

#include "platform/file_system.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace varnock::testing {

namespace {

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
    std::string pattern = (std::filesystem::temp_directory_path() / "varnock-test-XXXXXX").string();
    // mkdtemp() replaces the X characters in place, so pattern holds the real path afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    m_path = pattern;
}

TempFolder::~TempFolder() {
    std::error_code error;
    makeWritable(m_path);
    std::filesystem::remove_all(m_path, error);
}

std::string TempFolder::file(std::string_view relative) const {
    return m_path + "/" + std::string(relative);
}

std::string TempFolder::makeFolder(std::string_view relative) const {
    const std::string full = file(relative);
    std::filesystem::create_directories(full);
    return full;
}

std::string TempFolder::writeFile(std::string_view relative, std::string_view bytes) const {
    const std::string full = file(relative);
    std::filesystem::create_directories(std::filesystem::path(full).parent_path());
    std::ofstream out(full, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + full);
    return full;
}

std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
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
