#pragma once

#include <gio/gio.h>
#include <memory>

namespace varnock {

// Owners of what GIO hands out, for the platform files that call it.

struct ObjectUnreference {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using FileHandle = std::unique_ptr<GFile, ObjectUnreference>;

struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using ErrorHandle = std::unique_ptr<GError, ErrorFree>;

struct CharFree {
    void operator()(char* text) const { g_free(text); }
};
using CharHandle = std::unique_ptr<char, CharFree>;

} // namespace varnock
