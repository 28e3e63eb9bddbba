#pragma once

#include "platform/file_system.h"
#include "platform/image_decoder.h"
#include "search/search_window.h"

#include <unordered_set>

namespace varnock {

// What one search job works with, shared by its catalogues and passes.
struct SearchContext {
    SearchWindow* window { nullptr };
    const ImageDecoder* decoder { nullptr };
    // Files recycled during this job. They count as gone for every later pair, whichever path
    // reaches them, in a dry run as in a real one.
    std::unordered_set<FileIdentity, FileIdentityHash> removedFiles;
};

} // namespace varnock
