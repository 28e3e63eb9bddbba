#pragma once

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

// "YYYY-MM-DDThh:mm:ss" in local time, as DeletionDate= writes it; none when malformed.
std::optional<std::int64_t> parseDeletionDate(std::string_view text);

struct TrashRecord {
    TrashedItem item;
    std::int64_t deletionTime { 0 };
};

struct DamagedTrashRecord {
    std::string infoPath;
    std::optional<std::string> originalPath; // when the record still tells it
    std::string reason;
};

struct TrashListing {
    std::vector<TrashRecord> records;
    std::vector<DamagedTrashRecord> damaged;
};

// Every record of the trashes. A record that cannot be read, is incomplete or whose trashed item
// is missing is listed as damaged.
TrashListing listTrashRecords(const std::vector<TrashFolder>& trashes);

} // namespace varnock
