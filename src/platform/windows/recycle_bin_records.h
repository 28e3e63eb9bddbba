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
    TrashedItem item;
    std::int64_t deletionTime { 0 }; // seconds since 1970
    std::uint64_t size { 0 };        // as recorded; 0 where the record keeps none
};

// A record that cannot be read or whose item is missing.
struct DamagedBinRecord {
    std::string recordPath;
    std::optional<std::string> originalPath;
    std::string reason;
};

struct BinListing {
    std::vector<BinRecord> records;
    std::vector<DamagedBinRecord> damaged;
};

// Windows keeps a bin per volume, $Recycle.Bin\<user's SID> at its root, where each item $R… has
// its record $I… beside it. Wine keeps one bin for every drive, the freedesktop.org trash of
// $XDG_DATA_HOME (files/ and info/*.trashinfo). The bins here are those that can hold what lay
// on the volumes of paths.
BinListing listBinRecords(const std::vector<std::string>& paths);

// The item the bin took from path, known by its identity (a move into the bin is a rename on the
// same volume) or, where Wine had to copy it to another file system, as the latest record naming
// path with its size, made no earlier than notBefore (seconds since 1970).
std::optional<BinRecord> findInBin(const std::string& path, const FileStamp& before,
                                   std::int64_t notBefore);

// Parsing, for the tests: the record of a Windows bin ($I…, versions 1 and 2).
std::optional<BinRecord> parseWindowsBinRecord(const std::string& bytes);

} // namespace varnock
