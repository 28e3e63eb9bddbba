#pragma once

#include "platform/trash.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace varnock {

// One trashed item to put back, and the folder the way down starts from (empty: the nearest folder
// of its original path that exists).
struct PutBackItem {
    TrashedItem item;
    std::string walkFrom;
};

// Puts trashed items back on the job thread, for restore and for the desktop's list of results.
struct PutBackRequest {
    std::vector<PutBackItem> items; // in the order they go back: a folder before what it held
    Trash* trash { nullptr };       // not owned; outlives the job
};

// Puts each item back through trash in the order given, telling report its position and how it
// went, until stop is set; the items not reached stay in the trash and are not reported.
void putBackItems(Trash& trash, const std::vector<PutBackItem>& items,
                  const std::atomic<bool>* stop,
                  const std::function<void(std::size_t, const PutBackResult&)>& report);

} // namespace varnock
