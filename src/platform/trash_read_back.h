#pragma once

#include "platform/file_system.h"
#include "platform/trash.h"

#include <string>

namespace varnock {

// After the trash reported moving the item at path (canonical, see canonicalPath), whose identity
// was `identity` before the move: finds the item in the trashes that can hold it (a rename keeps
// the identity) and reads its record back. The move counts only when the record is complete and
// names path; otherwise the item is put back at once and the move reported failed.
TrashResult readBackTrashed(const std::string& path, const FileIdentity& identity);

} // namespace varnock
