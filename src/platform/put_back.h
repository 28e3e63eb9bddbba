#pragma once

#include "platform/trash.h"

#include <string>
#include <string_view>

namespace varnock {

enum class PutBackOutcome { Restored, OriginalExists, Failed };

struct PutBackResult {
    PutBackOutcome outcome { PutBackOutcome::Failed };
    std::string error; // why not; for Restored, a record that could not be removed
};

// Renames a trashed item back to its original path, so that it keeps its bytes and times, and
// removes its record. The way down is taken from walkFrom (a folder the original path lies in,
// followed as given; by default the nearest folder of the original path that exists) one folder
// at a time, never through a link, so that a folder swapped for a link cannot send the item
// elsewhere: a link on the way fails the put-back. A missing folder on the way is made again;
// whatever is at the original path stays and the item stays in the trash.
PutBackResult putBack(const TrashedItem& item, std::string_view walkFrom = {});

} // namespace varnock
