#pragma once

#include "platform/trash.h"

namespace varnock {

// Moves an item of the Recycle Bin back to its original path and removes its record. Whatever is
// at the original path stays, missing folders are made again, and no link on the way is followed.
PutBackResult putBackFromBin(const TrashedItem& item);

} // namespace varnock
