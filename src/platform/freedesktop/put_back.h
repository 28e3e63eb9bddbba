#pragma once

#include "platform/trash.h"

namespace varnock {

// Renames an item of a freedesktop.org trash back to its original path, so that it keeps its bytes
// and times, and removes its record. A missing parent folder is made again; whatever is at the
// original path stays and the item stays in the trash.
PutBackResult putBack(const TrashedItem& item);

} // namespace varnock
