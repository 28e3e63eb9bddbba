#pragma once

#include "platform/trash.h"

#include <string>

namespace varnock {

enum class PutBackOutcome { Restored, OriginalExists, Failed };

struct PutBackResult {
    PutBackOutcome outcome { PutBackOutcome::Failed };
    std::string error; // why not; for Restored, a record that could not be removed
};

// Renames a trashed item back to its original path, so that it keeps its bytes and times, and
// removes its record. A missing parent folder is made again; whatever is at the original path
// stays and the item stays in the trash.
PutBackResult putBack(const TrashedItem& item);

} // namespace varnock
