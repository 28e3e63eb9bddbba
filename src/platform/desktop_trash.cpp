#include "trash.h"

#include <gio/gio.h>
#include <memory>

namespace varnock {

namespace {

struct ObjectUnreference {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using FileHandle = std::unique_ptr<GFile, ObjectUnreference>;

struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using ErrorHandle = std::unique_ptr<GError, ErrorFree>;

} // namespace

TrashResult DesktopTrash::moveToTrash(const std::string& path) {
    // GIO takes a relative XDG_DATA_HOME as it stands, and would set up a trash below whatever
    // the current folder happens to be, where no desktop finds it again.
    const char* dataHome = g_get_user_data_dir();
    if (!g_path_is_absolute(dataHome))
        return { false, std::string("The data folder is not an absolute path: ") + dataHome };
    FileHandle file { g_file_new_for_path(path.c_str()) };
    GError* rawError = nullptr;
    const bool moved = g_file_trash(file.get(), nullptr, &rawError);
    const ErrorHandle error { rawError };
    if (moved)
        return { true, {} };
    return { false, error ? error->message : "The file could not be moved to the trash." };
}

} // namespace varnock
