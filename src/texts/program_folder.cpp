#include "texts/program_folder.h"

#include "platform/this_process.h"

#include <filesystem>
#include <system_error>

namespace varnock {

std::string programFolder() {
    const std::string executable = executablePath();
    if (executable.empty())
        return {};
    return std::filesystem::path(executable).parent_path().string();
}

std::string translationsFolder() {
    std::filesystem::path folder = programFolder();
    if (folder.empty())
        return {};
    // The executable's parent, then its ancestors up to the build folder of
    // build/src/desktop/qt/app/varnock.
    for (int level = 0; level < 4; ++level) {
        folder = folder.parent_path();
        const std::filesystem::path candidate = folder / VARNOCK_TRANSLATIONS_DIR;
        std::error_code error;
        if (std::filesystem::is_directory(candidate, error))
            return candidate.string();
    }
    return {};
}

} // namespace varnock
