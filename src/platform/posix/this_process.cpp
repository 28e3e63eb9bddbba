#include "platform/this_process.h"

#include <filesystem>
#include <system_error>

namespace varnock {

std::string executablePath() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : executable.string();
}

} // namespace varnock
