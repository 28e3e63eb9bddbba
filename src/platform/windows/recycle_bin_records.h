#pragma once

#include "platform/file_system.h"
#include "platform/trash.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace varnock {

// One item in a Recycle Bin as the bin's own record tells it.
struct BinRecord {
    TrashRecord record;
    std::uint64_t size { 0 }; // as recorded; 0 where the record keeps none
};

// Windows keeps a bin per volume, $Recycle.Bin\<user's SID> at its root, where each item $R… has
// its record $I… beside it. Wine keeps one bin for every drive, the freedesktop.org trash of
// $XDG_DATA_HOME (files/ and info/*.trashinfo). The bins read are those that hold what was moved
// from the volumes of paths; a record whose item is missing is damaged.
TrashListing listBinRecords(const std::vector<std::string>& paths);

// The item the bin took from path, known by its identity: a move into the bin is a rename on the
// same volume.
std::optional<TrashedItem> findInBin(const std::string& path, const FileIdentity& identity);

// Where Wine had to copy a file to its bin on another file system, which gives it a new
// identity: the latest record naming path whose item has the size, made no earlier than
// notBefore (seconds since 1970).
std::optional<TrashedItem> findCopyInBin(const std::string& path, std::uint64_t size,
                                         std::int64_t notBefore);

// Under Wine, the folder of its one bin.
std::optional<std::string> wineBinFolder();

// The record of a Windows bin ($I…, versions 1 and 2); for the tests.
std::optional<BinRecord> parseWindowsBinRecord(const std::string& bytes);

} // namespace varnock
