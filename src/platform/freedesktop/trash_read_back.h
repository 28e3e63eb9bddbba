#pragma once

#include "platform/file_system.h"
#include "platform/trash.h"

#include <optional>
#include <string>

namespace varnock {

struct FoundTrashedItem {
    TrashedItem item;
    std::string trashBase; // see TrashFolder::base
};

// The item that was at path (canonical, see canonicalPath) and had identity `identity`, looked
// for in the trashes that can hold it: a move into a trash is a rename, which keeps the identity.
std::optional<FoundTrashedItem> findTrashedItem(const std::string& path,
                                                const FileIdentity& identity);

// After the trash reported moving the item at path (canonical, see canonicalPath), whose identity
// was `identity` before the move: finds the item in the trashes that can hold it (a rename keeps
// the identity) and reads its record back. The move counts only when the record is complete and
// names path; otherwise the item is put back at once and the move reported failed.
TrashResult readBackTrashed(const std::string& path, const FileIdentity& identity);

} // namespace varnock
