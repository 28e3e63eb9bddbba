#include "trash.h"

#include <gio/gio.h>

namespace varnock {

TrashResult DesktopTrash::moveToTrash(const std::string& path) {
    GFile* file = g_file_new_for_path(path.c_str());
    GError* error = nullptr;
    const bool moved = g_file_trash(file, nullptr, &error);
    g_object_unref(file);
    TrashResult result { moved, {} };
    if (error) {
        result.error = error->message;
        g_error_free(error);
    }
    return result;
}

} // namespace varnock
