#pragma once

#include "platform/trash.h"

#include <string_view>

namespace varnock {

// Moves an item of the Recycle Bin back to its original path and removes its record, as
// Trash::putBack says: whatever is at the original path stays, missing folders are made again, and
// no link below walkFrom is followed.
PutBackResult putBackFromBin(const TrashedItem& item, std::string_view walkFrom);

} // namespace varnock
