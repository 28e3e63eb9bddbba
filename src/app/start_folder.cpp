#include "app/start_folder.h"

#include "platform/file_system.h"

namespace varnock {

std::string startFolderFromArguments(int argumentCount, const char* const* arguments) {
    if (argumentCount < 2)
        return {};
    std::string folder = arguments[1];
    if (argumentCount == 2)
        folder = folder.substr(0, folder.find(','));
    if (folder.size() > MAX_PATH_BYTES)
        return {};
    return folder;
}

} // namespace varnock
