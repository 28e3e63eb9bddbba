#pragma once

#include "platform/trash.h"

#include <string_view>

namespace varnock {

// Renames an item of a freedesktop.org trash back to its original path as Trash::putBack says,
// walking down from walkFrom.
PutBackResult putBack(const TrashedItem& item, std::string_view walkFrom);

} // namespace varnock
