#pragma once

#include "platform/local_time.h"
#include "platform/trash.h"
#include "platform/trash_folders.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnock {

// What a .trashinfo record says (freedesktop.org Trash specification). Complete when problem is
// empty; otherwise whatever could still be read.
struct TrashInfo {
    std::optional<std::string> originalPath;  // decoded and made absolute
    std::optional<std::int64_t> deletionTime; // seconds since 1970, DeletionDate read as local time
    std::string problem;
};

// base is where a relative Path= starts from: the folder that holds the trash.
TrashInfo parseTrashInfo(std::string_view text, std::string_view base);
TrashInfo loadTrashInfo(const std::string& infoPath, std::string_view base);

// Every record of the trashes. A record that cannot be read, is incomplete or whose trashed item
// is missing is listed as damaged.
TrashListing listTrashRecords(const std::vector<TrashFolder>& trashes);

// What of listing lies below one of folders, or might: a damaged record that does not tell where
// its item was stays.
TrashListing recordsBelow(TrashListing listing, const std::vector<std::string>& folders);

} // namespace varnock
